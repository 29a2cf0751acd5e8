/*
 * Turns a command into a ScriptExpr tree in two passes: tokenize() cuts the whole text into
 * tokens, then Parser walks them by recursive descent, from the loosest operators down to single
 * values. The parsing methods share a cursor into the token list and a nesting counter; they look
 * at the next token, take it, and close a node with finish() once its children are in place.
 * Because the text is cut up first, a bad character anywhere is reported before a misplaced token.
 * Nothing is returned on failure: each error is thrown as a ScriptError.
 */
#include "engine/system/debug/console/ScriptParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Kind = ScriptExpr::Kind;
using EKind = ScriptError::Kind;

// `position` is a byte offset into the command. A Number fills only `number` and leaves `text`
// empty; the other types do the reverse, and End has neither.
struct Token {
  enum class Type { End, Number, Text, Name, Op } type = Type::End;
  std::string text;  // the name, the operator or the decoded text
  Dynamic number;
  int32_t position = 0;
};

// ASCII letters only, independent of the locale, so a byte of a multi-byte character never starts
// or continues a name.
bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The cast matters: isxdigit is undefined for the negative values a plain char can hold.
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
// The value of hex digits (at most 8 of them).
uint32_t hexDigits(std::string_view digits) {
  // Eight digits fill the 32 bits exactly. With more, from_chars would report overflow and leave v
  // at 0, so callers check the count first.
  uint32_t v = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
  return v;
}

// Longest first, so that "<<=" is never taken for "<" "<=".
constexpr std::string_view kOperators[] = {">>>", "==", "!=", "<=", ">=", "&&", "||", "<<", ">>", "+=", "-=", "*=",
                                           "/=", "%=", "+", "-", "*", "/", "%", "<", ">", "=", "!", "~", "&",
                                           "|", "^", "?", ":", ".", ",", ";", "(", ")", "[", "]", "{", "}"};

[[noreturn]] void fail(EKind kind, const std::string& detail, const std::string& what, int32_t at) {
  throw ScriptError(kind, detail, what + " at " + std::to_string(at));
}

// Each pass skips blanks and reads one token, its type decided by the first character. The list
// always closes with an End token, so it is never empty; Parser's peek() and take() rely on that.
std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  while (true) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    Token t;
    t.position = int32_t(i);
    if (i >= s.size()) {
      out.push_back(t);
      return out;
    }
    const char c = s[i];
    if (isNameStart(c)) {
      size_t j = i;
      while (j < s.size() && (isNameStart(s[j]) || isDigit(s[j]))) ++j;
      t.type = Token::Type::Name;
      t.text = std::string(s.substr(i, j - i));
      i = j;
    } else if (isDigit(c) || (c == '.' && i + 1 < s.size() && isDigit(s[i + 1]))) {
      t.type = Token::Type::Number;
      if (c == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        size_t j = i + 2;
        while (j < s.size() && isHex(s[j])) ++j;
        // Catches both `0x` with no digits and more than eight of them.
        if (j == i + 2 || j - (i + 2) > 8)
          fail(EKind::InvalidChar, std::string(s.substr(i, j - i)), "Invalid number", t.position);
        // The bits are kept as they are, so 0x7FFFFFFF is 2147483647 and 0xFFFFFFFF is -1.
        t.number = Dynamic(static_cast<int32_t>(hexDigits(s.substr(i + 2, j - i - 2))));
        i = j;
      } else {
        size_t j = i;
        bool fractional = false;
        while (j < s.size() && isDigit(s[j])) ++j;
        // A '.' followed by a name is a field of the number, not a fraction.
        if (j < s.size() && s[j] == '.' && !(j + 1 < s.size() && isNameStart(s[j + 1]))) {
          // `3.5` and `3.` are Floats, but `3.x` ends the number at 3. The same rule makes `1.e5`
          // the field e5 of 1, while `1.0e5` is a number.
          fractional = true;
          ++j;
          while (j < s.size() && isDigit(s[j])) ++j;
        }
        if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
          // The exponent is read ahead with k and accepted only when a digit follows. In `2e` or
          // `2e+` the number ends at 2 and the e starts a name.
          size_t k = j + 1;
          if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
          if (k < s.size() && isDigit(s[k])) {
            fractional = true;
            j = k;
            while (j < s.size() && isDigit(s[j])) ++j;
          }
        }
        // strtod needs a terminated string, which a view into the command is not.
        const std::string digits(s.substr(i, j - i));
        const double v = std::strtod(digits.c_str(), nullptr);
        // The sign is never part of the token. 2147483647 is an Int, 2147483648 a Float, and so
        // `-2147483648` is a minus applied to a Float.
        if (!fractional && v >= -2147483648.0 && v <= 2147483647.0)
          t.number = Dynamic(static_cast<int32_t>(v));
        else
          t.number = Dynamic(v);
        i = j;
      }
    } else if (c == '"' || c == '\'') {
      t.type = Token::Type::Text;
      size_t j = i + 1;
      while (true) {
        if (j >= s.size()) fail(EKind::UnterminatedText, "", "Unterminated text", t.position);
        const char d = s[j];
        // Only the quote that opened the text closes it; the other kind is an ordinary character
        // inside.
        if (d == c) break;
        if (d != '\\') {
          t.text += d;
          ++j;
          continue;
        }
        if (j + 1 >= s.size()) fail(EKind::UnterminatedText, "", "Unterminated text", t.position);
        const char e = s[j + 1];
        // Steps past the backslash and its letter, so j - 2 is the backslash in the errors below.
        j += 2;
        switch (e) {
          case 'n': t.text += '\n'; break;
          case 't': t.text += '\t'; break;
          case 'r': t.text += '\r'; break;
          case '0': t.text += '\0'; break;
          case '\\': t.text += '\\'; break;
          case '\'': t.text += '\''; break;
          case '"': t.text += '"'; break;
          case 'x': {
            if (j + 1 >= s.size() || !isHex(s[j]) || !isHex(s[j + 1]))
              fail(EKind::InvalidChar, "\\x", "Invalid escape", int32_t(j - 2));
            const auto code = static_cast<int>(hexDigits(s.substr(j, 2)));
            // The code is a character: below 0x80 one byte, else two.
            if (code < 0x80) {
              t.text += char(code);
            } else {
              // The two bytes are UTF-8: \xE9 becomes 0xC3 0xA9, since 0xE9 >> 6 is 3 and 0xE9 &
              // 0x3F is 0x29.
              t.text += char(0xC0 | (code >> 6));
              t.text += char(0x80 | (code & 0x3F));
            }
            j += 2;
            break;
          }
          default:
            fail(EKind::InvalidChar, std::string("\\") + e, "Invalid escape", int32_t(j - 2));
        }
      }
      i = j + 1;
    } else {
      t.type = Token::Type::Op;
      for (std::string_view op : kOperators)
        if (s.substr(i, op.size()) == op) {
          // The first match wins, which is why the table's order counts. Near the end of the
          // command substr() yields a shorter piece, which simply fails to match.
          t.text = std::string(op);
          break;
        }
      if (t.text.empty()) fail(EKind::InvalidChar, std::string(1, c), "Invalid character '" + std::string(1, c) + "'", t.position);
      i += t.text.size();
    }
    out.push_back(std::move(t));
  }
}

// Serves one command: the cursor only moves forward and the first error abandons the whole parse.
class Parser {
 public:
  Parser(std::vector<Token> tokens, const ScriptParser& options) : tokens_(std::move(tokens)), options_(options) {}

  // Stray semicolons are skipped, so `;;a;` gives just a, and an empty command gives an empty
  // Block. A lone statement is returned without its Block, though finish() has by then counted the
  // Block as a level.
  Ref<ScriptExpr> command() {
    auto block = node(Kind::Block, peek().position);
    while (!atEnd()) {
      if (isOp(";")) {
        take();
        continue;
      }
      block->args.push_back(statement());
      if (!atEnd()) expectOp(";");
    }
    finish(*block);
    return block->args.size() == 1 ? block->args[0] : block;
  }

 private:
  Ref<ScriptExpr> statement() {
    if (!isName("var")) return expr();
    const int32_t at = take().position;
    // Checked before taking, so the error names the offending token.
    if (peek().type != Token::Type::Name || reserved(peek().text)) unexpected();
    auto v = node(Kind::Var, at);
    v->name = take().text;
    if (isOp(":")) {
      if (!options_.allowTypes) unexpected();
      take();
      v->type = typeName();
    }
    if (isOp("=")) {
      take();
      v->args.push_back(expr());
    }
    return finish(*v);
  }

  // A dotted type name, with type parameters in angle brackets.
  std::string typeName() {
    if (peek().type != Token::Type::Name) unexpected();
    std::string name = take().text;
    while (isOp(".")) {
      take();
      if (peek().type != Token::Type::Name) unexpected();
      name += "." + take().text;
    }
    if (isOp("<")) {
      take();
      // The name is rebuilt without blanks: `Map < Int , String >` becomes `Map<Int,String>`.
      name += "<" + typeName();
      while (isOp(",")) {
        take();
        name += "," + typeName();
      }
      expectOp(">");
      name += ">";
    }
    return name;
  }

  Ref<ScriptExpr> expr() {
    Nesting nested(*this);
    Ref<ScriptExpr> left = ternary();
    static constexpr std::string_view kAssign[] = {"=", "+=", "-=", "*=", "/=", "%="};
    for (std::string_view op : kAssign) {
      if (!isOp(op)) continue;
      // Only a name, a field or an index can be assigned to. The operator is not taken yet, so the
      // error points at it.
      if (left->kind != Kind::Ident && left->kind != Kind::Field && left->kind != Kind::Index) unexpected();
      auto a = node(Kind::Assign, take().position);
      a->name = std::string(op);
      // The right side is a whole expression, which makes assignment group to the right: `a = b =
      // 1` is a = (b = 1).
      a->args = {left, expr()};
      return finish(*a);
    }
    return left;
  }

  Ref<ScriptExpr> ternary() {
    Ref<ScriptExpr> cond = binary(0);
    if (!isOp("?")) return cond;
    auto t = node(Kind::Ternary, take().position);
    Ref<ScriptExpr> yes = expr();
    expectOp(":");
    // The last branch is a whole expression too, so `a ? b : c ? d : e` nests in the else part and
    // `a ? b : c = 1` assigns to c.
    t->args = {cond, yes, expr()};
    return finish(*t);
  }

  // Binary operators by level, loosest first.
  Ref<ScriptExpr> binary(size_t level) {
    static const std::vector<std::vector<std::string_view>> kLevels = {
        {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", "<=", ">", ">="}, {"<<", ">>", ">>>"}, {"+", "-"},
        {"*", "/", "%"}};
    if (level == kLevels.size()) return unary();
    Ref<ScriptExpr> left = binary(level + 1);
    // Looping here instead of recursing groups to the left: `1 - 2 - 3` is (1 - 2) - 3. Each pass
    // deepens the tree without touching the nesting counter, so finish() has to limit the depth.
    while (true) {
      std::string_view found;
      for (std::string_view op : kLevels[level])
        if (isOp(op)) found = op;
      if (found.empty()) return left;
      auto b = node(Kind::Binop, take().position);
      b->name = std::string(found);
      b->args = {left, binary(level + 1)};
      left = finish(*b);
    }
  }

  Ref<ScriptExpr> unary() {
    for (std::string_view op : {"-", "!", "~"}) {
      if (!isOp(op)) continue;
      // unary() calls itself without passing through expr(), so a run such as `!!!!x` must be
      // counted here.
      Nesting nested(*this);
      auto u = node(Kind::Unop, take().position);
      u->name = std::string(op);
      u->args = {unary()};
      return finish(*u);
    }
    // Postfix binds tighter than a sign: `-a.b` negates the field b of a.
    return postfix(primary());
  }

  // Wraps e once for each suffix: `a.b[0](c)` becomes a call of an index of a field.
  Ref<ScriptExpr> postfix(Ref<ScriptExpr> e) {
    while (true) {
      if (isOp(".")) {
        auto f = node(Kind::Field, take().position);
        // Any name will do after the dot, reserved words included.
        if (peek().type != Token::Type::Name) unexpected();
        f->name = take().text;
        f->args = {e};
        e = finish(*f);
      } else if (isOp("[")) {
        auto x = node(Kind::Index, take().position);
        x->args = {e, expr()};
        expectOp("]");
        e = finish(*x);
      } else if (isOp("(")) {
        auto c = node(Kind::Call, take().position);
        // The callee is args[0]; the call's arguments follow from args[1].
        c->args = {e};
        list(")", c->args);
        e = finish(*c);
      } else {
        return e;
      }
    }
  }

  Ref<ScriptExpr> primary() {
    const Token& t = peek();
    switch (t.type) {
      case Token::Type::Number: {
        auto c = node(Kind::Const, t.position);
        c->value = take().number;
        return c;
      }
      case Token::Type::Text: {
        auto c = node(Kind::Const, t.position);
        c->value = Dynamic(take().text);
        return c;
      }
      case Token::Type::Name: {
        auto c = node(Kind::Const, t.position);
        if (t.text == "true" || t.text == "false") {
          c->value = Dynamic(take().text == "true");
        } else if (t.text == "null") {
          // The node's value is left as it was made.
          take();
        } else if (reserved(t.text)) {
          unexpected();
        } else {
          auto id = node(Kind::Ident, t.position);
          id->name = take().text;
          return id;
        }
        return c;
      }
      case Token::Type::Op:
        if (t.text == "(") {
          take();
          Ref<ScriptExpr> inner = expr();
          expectOp(")");
          return inner;
        }
        if (t.text == "[") {
          auto a = node(Kind::ArrayDecl, take().position);
          // The elements count again through expr(), so each array takes two levels: the 1 in
          // `[[1]]` is read at level 5.
          Nesting nested(*this);
          list("]", a->args);
          return finish(*a);
        }
        if (t.text == "{") return record();
        unexpected();
      case Token::Type::End:
        unexpected();
    }
    unexpected();
  }

  Ref<ScriptExpr> record() {
    auto r = node(Kind::ObjectDecl, take().position);
    Nesting nested(*this);
    // Keys and values stay paired by position, keys[i] with args[i], and a repeated key is kept.
    // Testing for the brace after each comma permits `{a: 1,}`, unlike list(), which rejects
    // `[1,]`.
    while (!isOp("}")) {
      const Token& key = peek();
      if (key.type == Token::Type::Name || (key.type == Token::Type::Text && options_.allowJSON))
        r->keys.push_back(take().text);
      else
        unexpected();
      expectOp(":");
      r->args.push_back(expr());
      if (!isOp(",")) break;
      take();
    }
    expectOp("}");
    return finish(*r);
  }

  // Comma-separated expressions up to `close`, which is taken.
  void list(std::string_view close, std::vector<Ref<ScriptExpr>>& into) {
    if (isOp(close)) {
      take();
      return;
    }
    while (true) {
      into.push_back(expr());
      if (isOp(close)) {
        take();
        return;
      }
      expectOp(",");
    }
  }

  // ---- tokens

  struct Nesting {
    // When this throws, the destructor does not run and the count stays raised; the parse is over
    // by then.
    explicit Nesting(Parser& p) : p_(p) {
      if (++p_.nesting_ > ScriptParser::MAX_NESTING)
        fail(EKind::TooDeep, "", "Nesting deeper than " + std::to_string(ScriptParser::MAX_NESTING), p_.peek().position);
    }
    ~Nesting() { --p_.nesting_; }
    Parser& p_;
  };

  static bool reserved(const std::string& name) {
    return name == "var" || name == "true" || name == "false" || name == "null";
  }
  const Token& peek() const { return tokens_[pos_]; }
  // Never moves past End, so peek() stays valid however often this is called.
  const Token& take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  bool atEnd() const { return peek().type == Token::Type::End; }
  // The type is compared too, so the text "+" is not mistaken for the operator.
  bool isOp(std::string_view op) const { return peek().type == Token::Type::Op && peek().text == op; }
  bool isName(std::string_view name) const { return peek().type == Token::Type::Name && peek().text == name; }
  void expectOp(std::string_view op) {
    if (!isOp(op)) unexpected();
    take();
  }
  [[noreturn]] void unexpected() const {
    const Token& t = peek();
    const std::string what = t.type == Token::Type::End ? "end of command"
                             : t.type == Token::Type::Text ? "\"" + t.text + "\""
                             : t.type == Token::Type::Number ? t.number.toString()
                                                             : t.text;
    fail(EKind::UnexpectedToken, what, "Unexpected " + what, t.position);
  }
  static Ref<ScriptExpr> node(Kind kind, int32_t at) { return make<ScriptExpr>(kind, at); }
  // Call it once the children are complete: depth comes from the direct children alone, each
  // already carrying its own. Leaves skip it and keep their initial depth.
  Ref<ScriptExpr> finish(ScriptExpr& e) const {
    for (const Ref<ScriptExpr>& a : e.args)
      if (a && a->depth + 1 > e.depth) e.depth = a->depth + 1;
    if (e.depth > ScriptParser::MAX_DEPTH)
      fail(EKind::TooDeep, "", "Expression deeper than " + std::to_string(ScriptParser::MAX_DEPTH), e.position);
    return Ref<ScriptExpr>(&e);
  }

  std::vector<Token> tokens_;
  const ScriptParser& options_;
  size_t pos_ = 0;
  int32_t nesting_ = 0;
};

}  // namespace

// The length is checked before any work, which also keeps every offset within int32_t. A fresh
// Parser per call means nothing carries over between commands.
Ref<ScriptExpr> ScriptParser::parseString(std::string_view command) const {
  if (command.size() > MAX_LENGTH)
    throw ScriptError(ScriptError::Kind::TooLong, "",
                      "Command longer than " + std::to_string(MAX_LENGTH) + " bytes");
  return Parser(tokenize(command), *this).command();
}
