#pragma once
// A small expression language for the debugger's console: the parsed form
// of a command line and the errors of parsing and evaluating one.
//
// What a command may be (see ScriptParser for the grammar): expressions of
// literals (numbers, texts, true, false, null, lists, records), names,
// field reads, indexing, calls, unary and binary operators, the conditional
// operator, assignments, and `var` declarations, separated by ';'. There
// are no loops, no function definitions and no `new`: a command runs in
// steps bounded by its length.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"

// One node of a parsed command. Nodes are immutable once the parser has
// made them and may be evaluated any number of times.
class ScriptExpr : public Object {
 public:
  enum class Kind {
    Const,       // value
    Ident,       // name
    Var,         // name, optional type, optional initial value in args[0]
    Field,       // args[0].name
    Index,       // args[0][args[1]]
    Call,        // args[0](args[1..])
    Unop,        // name (the operator) args[0]
    Binop,       // args[0] name args[1]
    Assign,      // args[0] name args[1]; name is "=" or the compound operator
    Ternary,     // args[0] ? args[1] : args[2]
    ArrayDecl,   // [args...]
    ObjectDecl,  // {keys[i]: args[i]}
    Block,       // args; the value of the last, null when empty
  };

  ScriptExpr(Kind kind, int32_t position) : kind(kind), position(position) {}

  const Kind kind;
  // Where the node starts in the command, in bytes.
  const int32_t position;
  Dynamic value;
  std::string name;
  std::optional<std::string> type;
  std::vector<Ref<ScriptExpr>> args;
  std::vector<std::string> keys;
  // 1 for a leaf, else one more than the deepest child.
  int32_t depth = 1;
};

// What parsing or evaluating a command raises.
class ScriptError : public Error {
 public:
  enum class Kind {
    InvalidChar,       // a character that starts no token
    UnexpectedToken,   // a token where it cannot stand
    UnterminatedText,  // a text without its closing quote
    InvalidAccess,     // a field of null
    UnknownVariable,   // a name neither local nor global
    InvalidOp,         // an operator on values it does not apply to
    NotCallable,       // a call of something that is not a function
    TooLong,           // a command, text or list beyond its bound
    TooDeep,           // nesting beyond its bound
    InvalidIterator,   // an iterator without hasNext and next
  };
  ScriptError(Kind kind, std::string detail, std::string message)
      : Error(std::move(message)), kind(kind), detail(std::move(detail)) {}

  const Kind kind;
  // The name, token or operator concerned.
  const std::string detail;
};
