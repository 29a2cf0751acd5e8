#pragma once
// Parses console commands into ScriptExpr trees.
//
//   command   := statement (';' statement)* [';']
//   statement := 'var' name [':' type] ['=' expr] | expr
//   expr      := ternary [('=' | '+=' | '-=' | '*=' | '/=' | '%=') expr]
//   ternary   := or ['?' expr ':' expr]
//   or, and   := '||', '&&'           (the result is a Bool)
//   bits      := '|', '^', '&'
//   equality  := '==', '!='
//   compare   := '<', '<=', '>', '>='
//   shift     := '<<', '>>', '>>>'
//   sum, prod := '+', '-'; '*', '/', '%'
//   unary     := ('-' | '!' | '~') unary | postfix
//   postfix   := primary ('.' name | '[' expr ']' | '(' [expr (',' expr)*] ')')*
//   primary   := number | text | 'true' | 'false' | 'null' | name | '(' expr ')'
//              | '[' [expr (',' expr)*] ']' | '{' [key ':' expr (',' key ':' expr)*] '}'
//
// Numbers: decimal integers (Int when they fit 32 bits, else Float), hex
// 0x... (Int, 32 bits), decimals with a fraction or exponent (Float).
// Texts in single or double quotes with \n \t \r \0 \\ \' \" \xHH. Record
// keys are names, or texts with `allowJSON`; `var` takes a type name (which
// is not checked) only with `allowTypes`.
//
// Bounds: a command of at most MAX_LENGTH bytes; brackets, parentheses and
// unary operators nested at most MAX_NESTING deep; trees at most MAX_DEPTH
// deep (long chains of binary operators or fields count).

#include <string_view>

#include "engine/system/debug/console/ScriptExpr.h"

class ScriptParser : public Object {
 public:
  static constexpr size_t MAX_LENGTH = 4096;
  static constexpr int32_t MAX_NESTING = 64;
  static constexpr int32_t MAX_DEPTH = 256;

  bool allowJSON = false;
  bool allowTypes = false;

  // The command as a tree; raises a ScriptError when it is not one.
  Ref<ScriptExpr> parseString(std::string_view command) const;
};
