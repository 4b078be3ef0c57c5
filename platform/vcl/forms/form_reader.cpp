/*
 * Parses a form description into a tree of FormObject, one line at a time. ReadFormDescription
 * cuts the text into lines and gives each to a Cursor, which reads names, punctuation and values
 * from left to right. The first word decides whether the line opens an object, ends the innermost
 * one or adds a property to it. Only the syntax is checked: whether a class or property exists is
 * left to the user of the tree. Errors are thrown as EFormLoadError.
 */
#include "platform/vcl/forms/form_reader.h"

#include <cctype>
#include <memory>

namespace vcl {
namespace {

[[noreturn]] void Fail(int line, const std::string& what) {
  throw EFormLoadError("line " + std::to_string(line) + ": " + what);
}

// The cast matters for bytes above 127: where char is signed they are negative, which the cctype
// functions do not accept.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// One line's characters, read left to right.
class Cursor {
 public:
  Cursor(std::string_view text, int line) : text_(text), line_(line) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }
  // Moves past the character only on a match; otherwise only blanks are skipped, so a caller can
  // go on to try something else.
  bool Take(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail(line_, std::string("expected '") + c + "'");
  }
  // With dotted set, "Font.Name" is read as one name. Only the first word of a line is read so;
  // object names, classes and values stop at a dot.
  std::string Name(bool dotted = false) {
    SkipBlanks();
    if (pos_ >= text_.size() || !IsNameStart(text_[pos_])) Fail(line_, "expected a name");
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (IsNameChar(text_[pos_]) || (dotted && text_[pos_] == '.'))) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }
  // A single item is returned as itself and several become a list: "8" gives an integer, "4, 8,
  // 280, 150" a list of four. A comma with nothing after it is an error.
  TPropertyValue Value() {
    std::vector<TPropertyValue> items;
    items.push_back(Item());
    while (Take(',')) items.push_back(Item());
    if (items.size() == 1) return std::move(items.front());
    return TPropertyValue::List(std::move(items));
  }

 private:
  // The first character alone chooses the kind. Words such as True or clBtnFace stay identifiers,
  // to be interpreted by the property that receives them.
  TPropertyValue Item() {
    SkipBlanks();
    if (pos_ >= text_.size()) Fail(line_, "expected a value");
    const char c = text_[pos_];
    if (c == '"') return TPropertyValue::String(Quoted());
    if (c == '[') return Set();
    if (c == '-' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) return Number();
    return TPropertyValue::Identifier(Name());
  }
  // Expects to stand on the opening quote. A backslash as the last character of the line leaves
  // the loop and ends in the same error as a missing quote.
  std::string Quoted() {
    ++pos_;
    std::string s;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_++];
      if (c == '\\') {
        if (pos_ >= text_.size()) break;
        const char e = text_[pos_++];
        if (e == 'n') c = '\n';
        else if (e == '"' || e == '\\') c = e;
        else Fail(line_, std::string("unknown escape \\") + e);
      }
      s += c;
    }
    if (pos_ >= text_.size()) Fail(line_, "text without its closing quote");
    ++pos_;
    return s;
  }
  TPropertyValue Set() {
    ++pos_;
    std::vector<std::string> members;
    // "[]" is an empty set; without this test the loop would demand at least one name.
    if (!Take(']')) {
      do members.push_back(Name());
      while (Take(','));
      Expect(']');
    }
    return TPropertyValue::Set(std::move(members));
  }
  // The sign comes before the hex mark: "-11" gives -11, "$1F" gives 31 and "-$10" gives -16.
  TPropertyValue Number() {
    const bool negative = Take('-');
    const bool hex = Take('$');
    const int base = hex ? 16 : 10;
    std::int64_t value = 0;
    int digits = 0;
    while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
      const char c = text_[pos_];
      // The loop condition lets a to f through for hex, so a decimal number must stop here. In
      // "12ab" it reads 12, and the rest is then reported as unexpected text.
      if (!hex && !std::isdigit(static_cast<unsigned char>(c))) break;
      value = value * base + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
      // Checked after each digit, so the value never grows large enough for the next
      // multiplication to overflow 64 bits.
      if (value > 0xFFFFFFFFll) Fail(line_, "number too large");
      ++pos_;
      ++digits;
    }
    if (digits == 0) Fail(line_, "expected a number");
    return TPropertyValue::Integer(negative ? -value : value);
  }

  std::string_view text_;
  int line_;
  std::size_t pos_ = 0;
};

}  // namespace

FormObject ReadFormDescription(std::string_view text) {
  std::unique_ptr<FormObject> root;
  // These pointers stay valid because children are added only to the innermost open object.
  // Growing its list can move only children that have already ended, and none of those are in
  // here.
  std::vector<FormObject*> open;  // the objects not yet ended, innermost last
  int lineNumber = 0;
  std::size_t start = 0;
  // The comparison includes the end so that a last line without a newline is read, and empty text
  // counts as one blank line. After the last line start is one past the size, which ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Accepts Windows line ends too; otherwise the '\r' would count as unexpected text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    ++lineNumber;
    Cursor in(line, lineNumber);
    if (in.AtEnd() || in.Take('#')) continue;
    const std::string word = in.Name(true);
    if (word == "object") {
      FormObject object;
      object.line = lineNumber;
      object.name = in.Name();
      in.Expect(':');
      object.className = in.Name();
      if (!in.AtEnd()) Fail(lineNumber, "unexpected text after the class name");
      if (open.empty()) {
        if (root) Fail(lineNumber, "a second form in one description");
        root = std::make_unique<FormObject>(std::move(object));
        open.push_back(root.get());
      } else {
        open.back()->children.push_back(std::move(object));
        open.push_back(&open.back()->children.back());
      }
    } else if (word == "end") {
      if (open.empty()) Fail(lineNumber, "'end' without its object");
      if (!in.AtEnd()) Fail(lineNumber, "unexpected text after 'end'");
      open.pop_back();
    } else {
      if (open.empty()) Fail(lineNumber, "a property outside any object");
      in.Expect('=');
      FormProperty property{word, in.Value(), lineNumber};
      if (!in.AtEnd()) Fail(lineNumber, "unexpected text after the value");
      open.back()->properties.push_back(std::move(property));
    }
  }
  if (!root) throw EFormLoadError("the description holds no object");
  // Reports the line where the unclosed object began. An "end" closes the innermost object, so if
  // an inner one is forgotten, the error names an outer one.
  if (!open.empty()) Fail(open.back()->line, "object " + open.back()->name + " has no 'end'");
  return std::move(*root);
}

}  // namespace vcl
