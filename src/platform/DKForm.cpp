/*
 * Writes an object tree as indented form text and reads such text back into an existing object,
 * both driven by the class property tables. Writing prints plain values as Name = value lines,
 * nested objects as dotted names and collections as blocks of item ... end between < and >.
 * Reading goes in three steps: TFormLexer splits the text into tokens with line and column,
 * TFormParser builds a TBoundObject tree checked against the tables and the limits without
 * touching the target, and only then is the root reset to defaults, the tree applied and the
 * Loaded calls run, parts before owners. Errors in the text are thrown as EFormError with their
 * position.
 */
#include "DKForm.h"

#include "DKCollection.h"
#include "DKProperties.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

EFormError::EFormError(int32_t line, int32_t column, const std::string& reason)
    : std::runtime_error("Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                         reason),
      Line(line), Column(column), Reason(reason) {}

namespace ks::detail {

// Caps identifiers and numbers as the lexer takes them; the decoded text of strings is capped by
// MaxStringLength instead.
constexpr size_t MaxTokenLength = 255;

bool IsIdentStart(char c) {
    // The cast to unsigned char keeps bytes above 0x7F from reaching the classifier as negative
    // values, which would be undefined.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsDigit(char c) {
    // A plain range test, so only ASCII digits count, whatever the locale.
    return c >= '0' && c <= '9';
}

// ---------------------------------------------------------------------------------------------
// Writing

std::string FormatInteger(int64_t value) {
    return std::to_string(value);
}

std::string FormatColor(int64_t value) {
    char buffer[16];
    // Only the low 32 bits are written, as eight upper-case hex digits: 255 gives $000000FF and -1
    // gives $FFFFFFFF, which reads back as 4294967295 since Color accepts 0 to the uint32 maximum.
    std::snprintf(buffer, sizeof buffer, "$%08llX", static_cast<unsigned long long>(value) & 0xFFFFFFFFull);
    return buffer;
}

// The shortest text that reads back as the same double; C locale by construction.
std::string FormatReal(double value) {
    // NaN, Inf and -Inf are the same words ParseReal accepts; finite values use the shortest
    // round-trip form of to_chars, so 0.1 gives 0.1 and 1e300 gives 1e+300.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Printable runs go between quotes (a quote doubled), control characters as #code.
std::string FormatString(std::string_view value) {
    // Example: the bytes of it's followed by a line feed give 'it''s'#10; bytes from 0x80 up stay
    // inside quotes unchanged, and an empty value yields ''.
    std::string out;
    bool quoted = false;
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            if (quoted)
                out += '\'';
            quoted = false;
            out += '#' + std::to_string(byte);
            continue;
        }
        if (!quoted)
            out += '\'';
        quoted = true;
        out += c;
        if (c == '\'')
            out += '\'';
    }
    if (quoted)
        out += '\'';
    return out.empty() ? "''" : out;
}

const std::string& IdentifierOf(const TDKPropertyInfo& p, int64_t ordinal) {
    // The ordinal is a position in Identifiers; one with no identifier throws logic_error, since
    // the form could not name it.
    if (ordinal < 0 || ordinal >= static_cast<int64_t>(p.Identifiers.size()))
        throw std::logic_error("Property '" + p.Name + "' holds " + std::to_string(ordinal) +
                               ", which has no identifier");
    return p.Identifiers[static_cast<size_t>(ordinal)];
}

std::string FormatSet(const TDKPropertyInfo& p, int64_t mask) {
    std::string out = "[";
    // Bits are tested from 0 up while higher bits remain, so mask 5 with identifiers a, b, c gives
    // [a, c] and 0 gives []; bit 63 is never written.
    for (int64_t bit = 0; bit < 63 && (mask >> bit) != 0; ++bit) {
        if (!((mask >> bit) & 1))
            continue;
        if (out.size() > 1)
            out += ", ";
        out += IdentifierOf(p, bit);
    }
    return out + "]";
}

std::string FormatValue(const TDKPropertyInfo& p, const TDKPropertyValue& v) {
    // Enum, Set, Color and the integer kinds that reach the default all read the int64
    // alternative; std::get throws bad_variant_access if the value holds another.
    switch (p.Kind) {
    case TDKPropertyKind::Bool:
        return std::get<bool>(v) ? "True" : "False";
    case TDKPropertyKind::Double:
        return FormatReal(std::get<double>(v));
    case TDKPropertyKind::String:
        return FormatString(std::get<std::string>(v));
    case TDKPropertyKind::Enum:
        return IdentifierOf(p, std::get<int64_t>(v));
    case TDKPropertyKind::Set:
        return FormatSet(p, std::get<int64_t>(v));
    case TDKPropertyKind::Color:
        return FormatColor(std::get<int64_t>(v));
    default:
        return FormatInteger(std::get<int64_t>(v));
    }
}

std::string FormatList(const TDKDefinedValue& list) {
    // Values are separated by single spaces, as in (1 2 3); the lambda serves both vector
    // alternatives of the variant, and an empty list gives ().
    std::string out = "(";
    std::visit(
        [&out](const auto& values) {
            for (const auto& value : values) {
                if (out.size() > 1)
                    out += ' ';
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>)
                    out += FormatReal(value);
                else
                    out += FormatInteger(value);
            }
        },
        list);
    return out + ")";
}

// A nested object or item must be described by the table its declaration names; otherwise the
// reader, which knows only the declared tables, could not read back what was written.
void CheckDeclaredClass(const TDKPersistent& object, const TDKClassProperties& declared,
                        const std::string& where) {
    // The comparison is by table address, so an object of a derived class with its own table fails
    // even if it shares every property.
    if (&object.GetProperties() != &declared)
        throw std::logic_error(where + " is declared as " + declared.GetClassName() + " but holds a " +
                               object.GetProperties().GetClassName() + "; declare it with its exact class");
}

// Writes one object tree as form text; one writer per call (no shared state).
class TFormWriter {
public:
    std::string Write(const TDKPersistent& root, std::string_view name) {
        // The root's own table names the class in the header, which ParseForm compares against the
        // class of the object read into.
        const TDKClassProperties& table = root.GetProperties();
        Line(0, "object " + std::string(name) + ": " + table.GetClassName());
        WriteObject(root, table, "", 1);
        Line(0, "end");
        return std::move(Out);
    }

private:
    void Line(int indent, const std::string& text) {
        // Two spaces per level.
        Out.append(static_cast<size_t>(indent) * 2, ' ');
        Out += text;
        Out += '\n';
    }

    void WriteObject(const TDKPersistent& object, const TDKClassProperties& table, const std::string& prefix,
                     int indent) {
        for (const TDKPropertyInfo& p : table.GetProperties()) {
            // Object properties are always written, whatever IsStored says, as dotted names at the
            // owner's indent; collections and plain values appear only when stored.
            if (p.Kind == TDKPropertyKind::Object)
                WriteNested(object, p, prefix, indent);
            else if (p.IsStored(object)) {
                if (p.Kind == TDKPropertyKind::Collection)
                    WriteCollection(object, p, prefix, indent);
                else
                    Line(indent, prefix + p.Name + " = " + FormatValue(p, p.Get(object)));
            }
        }
        // Defined properties follow all table properties, and are written only when their Write
        // returns a list.
        for (const TDKDefinedPropertyInfo& d : table.GetDefinedProperties())
            if (d.Write)
                if (auto list = d.Write(object))
                    Line(indent, prefix + d.Name + " = " + FormatList(*list));
    }

    void WriteNested(const TDKPersistent& object, const TDKPropertyInfo& p, const std::string& prefix,
                     int indent) {
        const TDKPersistent* nested = p.GetObject(object);
        if (!nested)
            throw std::logic_error("Object property '" + prefix + p.Name + "' is null");
        CheckDeclaredClass(*nested, p.NestedClass(), "Property '" + prefix + p.Name + "'");
        // A nested Font with Size 10 appears as Font.Size = 10 at the owner's indent, with no
        // block of its own.
        WriteObject(*nested, p.NestedClass(), prefix + p.Name + ".", indent);
    }

    void WriteCollection(const TDKPersistent& object, const TDKPropertyInfo& p, const std::string& prefix,
                         int indent) {
        // The property's kind vouches that the part is a collection; no items gives a single line
        // such as Items = <>.
        const auto* collection = static_cast<const TDKCollection*>(p.GetObject(object));
        if (collection->GetCount() == 0)
            return Line(indent, prefix + p.Name + " = <>");
        Line(indent, prefix + p.Name + " = <");
        const TDKClassProperties& itemTable = p.NestedClass();
        for (int32_t i = 0; i < collection->GetCount(); ++i) {
            // Items are read without the read token, through GetNoLockItem.
            const TDKCollectionItem* item = collection->GetNoLockItem(i);
            CheckDeclaredClass(*item, itemTable, "An item of '" + prefix + p.Name + "'");
            Line(indent + 1, "item");
            WriteObject(*item, itemTable, "", indent + 2);
            Line(indent + 1, "end");
        }
        // Puts > before the final newline, so the last item closes as end>; one item gives the
        // lines Items = <, item, Name = 'a', end>.
        Out.insert(Out.size() - 1, ">");
    }

    std::string Out;
};

// ---------------------------------------------------------------------------------------------
// Reading, step 1: tokens

enum class TTokenKind { Identifier, Integer, Real, String, Symbol, End };

struct TToken {
    TTokenKind Kind = TTokenKind::End;
    std::string Text; // identifier, number as written, string value, or the symbol
    int32_t Line = 1;
    int32_t Column = 1;

    // Symbol tokens always hold exactly one character.
    bool Is(char symbol) const { return Kind == TTokenKind::Symbol && Text[0] == symbol; }
    bool IsWord(std::string_view word) const { return Kind == TTokenKind::Identifier && Text == word; }
};

[[noreturn]] void Fail(const TToken& at, const std::string& reason) {
    throw EFormError(at.Line, at.Column, reason);
}

// How a token is named in a message.
std::string Describe(const TToken& t) {
    switch (t.Kind) {
    case TTokenKind::End:
        return "end of text";
    case TTokenKind::String:
        return "a string";
    default:
        return "'" + t.Text + "'";
    }
}

// Splits form text into tokens with their line and column, enforcing the token and string limits;
// one lexer per read.
class TFormLexer {
public:
    // Scanning the first token here means Peek is valid at once, and an error in that token is
    // thrown from the constructor.
    TFormLexer(std::string_view text, const TDKFormLimits& limits) : Text(text), Limits(limits) { Scan(); }

    const TToken& Peek() const { return Current; }
    // The lexer stays one token ahead: Next hands over the current token and scans the following
    // one, so an error in that following token is thrown by this call.
    TToken Next() {
        TToken t = std::move(Current);
        Scan();
        return t;
    }

private:
    bool AtEnd() const { return Pos >= Text.size(); }
    // Past the end it returns a zero character, which no character class matches, so every
    // scanning loop stops there.
    char At(size_t offset = 0) const { return Pos + offset < Text.size() ? Text[Pos + offset] : '\0'; }
    void Advance() {
        // Only a line feed starts a new line; a carriage return or tab counts as one column like
        // any other byte.
        if (Text[Pos++] == '\n') {
            ++Line;
            Column = 1;
        } else
            ++Column;
    }
    // FailHere reports the current position, FailAtStart the token's first character.
    [[noreturn]] void FailHere(const std::string& reason) const { throw EFormError(Line, Column, reason); }
    [[noreturn]] void FailAtStart(const std::string& reason) const { Fail(Current, reason); }

    void SkipSpace() {
        while (!AtEnd() && (At() == ' ' || At() == '\t' || At() == '\r' || At() == '\n'))
            Advance();
    }

    void Scan() {
        SkipSpace();
        // A token starts as End at the current position, which is what the end of text leaves.
        Current = TToken{TTokenKind::End, {}, Line, Column};
        if (AtEnd())
            return;
        const char c = At();
        if (IsIdentStart(c)) {
            Current.Kind = TTokenKind::Identifier;
            TakeWhile(IsIdentChar);
        } else if (IsDigit(c) || ((c == '-' || c == '+') && IsDigit(At(1))))
            ScanNumber();
        else if (c == '-' && Text.substr(Pos, 4) == "-Inf" && !IsIdentChar(At(4))) {
            // -Inf needs this branch because a '-' followed by a letter is no number; NaN and Inf
            // lex as identifiers, and -Infinity fails as an unexpected '-'.
            Current.Kind = TTokenKind::Real;
            for (int i = 0; i < 4; ++i)
                Take();
        } else if (c == '$')
            ScanHex();
        else if (c == '\'' || c == '#')
            ScanString();
        else if (std::strchr("=:.,()[]<>", c)) {
            Current.Kind = TTokenKind::Symbol;
            Current.Text = c;
            Advance();
        } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            FailHere("Unexpected character #" + std::to_string(static_cast<unsigned char>(c)));
        else
            FailHere(std::string("Unexpected character '") + c + "'");
    }

    template <class Pred> void TakeWhile(Pred pred) {
        while (!AtEnd() && pred(At())) {
            // The check comes before each append, so 255 characters pass and the 256th throws,
            // pointing at the token's start.
            if (Current.Text.size() == MaxTokenLength)
                FailAtStart("Token longer than " + std::to_string(MaxTokenLength) + " characters");
            Current.Text += At();
            Advance();
        }
    }

    void TakeDigits() { TakeWhile(IsDigit); }
    void Take() {
        Current.Text += At();
        Advance();
    }

    void ScanNumber() {
        // Examples: 12 is an Integer, -1.5 and 1e5 are Real; a dot joins the number only with a
        // digit after it, so 1. stops before the dot and then fails CheckNumberEnd as malformed.
        Current.Kind = TTokenKind::Integer;
        if (At() == '-' || At() == '+')
            Take();
        TakeDigits();
        if (At() == '.' && IsDigit(At(1))) {
            Current.Kind = TTokenKind::Real;
            Take();
            TakeDigits();
        }
        // An e joins the number only if a digit or a signed digit follows; 2e alone fails as
        // malformed because e is an identifier character.
        if ((At() == 'e' || At() == 'E') &&
            (IsDigit(At(1)) || ((At(1) == '-' || At(1) == '+') && IsDigit(At(2))))) {
            Current.Kind = TTokenKind::Real;
            Take();
            // The character after e is a sign or a digit; a sign is taken here before the digits.
            if (!IsDigit(At()))
                Take();
            TakeDigits();
        }
        CheckNumberEnd();
    }

    void ScanHex() {
        Current.Kind = TTokenKind::Integer;
        Take();
        // $FF becomes an Integer token with text $FF, kept whole for ParseInteger; $ alone and $FG
        // both fail.
        TakeWhile([](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; });
        if (Current.Text.size() == 1)
            FailAtStart("Hexadecimal digits expected after '$'");
        CheckNumberEnd();
    }

    void CheckNumberEnd() {
        // A number must not run straight into a letter, underscore or dot, so 12abc is an error
        // rather than two tokens.
        if (IsIdentChar(At()) || At() == '.')
            FailAtStart("Malformed number");
    }

    // 'quoted' runs and #code characters, side by side, make one string.
    void ScanString() {
        Current.Kind = TTokenKind::String;
        // The parts must touch: 'a'#13#10'b' is one string of four bytes, while 'a' 'b' with a
        // space between is two tokens.
        while (At() == '\'' || At() == '#') {
            if (At() == '\'')
                ScanQuoted();
            else
                ScanCharCode();
        }
    }

    void ScanQuoted() {
        Advance();
        for (;;) {
            // A string never spans a line break.
            if (AtEnd() || At() == '\n' || At() == '\r')
                FailAtStart("Unterminated string");
            if (At() == '\'') {
                // A doubled quote stands for one quote; a single quote ends the run.
                Advance();
                if (At() != '\'')
                    return;
            }
            Append(At());
            Advance();
        }
    }

    void ScanCharCode() {
        // Errors point at the '#', not at the digits.
        const int32_t line = Line, column = Column;
        Advance();
        int code = 0;
        size_t digits = 0;
        // Accumulation stops once the code passes 127, so a long run of digits cannot overflow:
        // #0127 gives 127, while #200 stops at 200 and #1280 at 128, both out of range.
        for (; IsDigit(At()) && code <= 127; ++digits, Advance())
            code = code * 10 + (At() - '0');
        if (digits == 0)
            throw EFormError(line, column, "Character code expected after '#'");
        if (code > 127 || IsDigit(At()))
            throw EFormError(line, column, "Character code out of range (0 to 127)");
        Append(static_cast<char>(code));
    }

    void Append(char c) {
        // The limit applies to the decoded bytes of the whole string, across all its quoted and
        // coded parts.
        if (Current.Text.size() >= Limits.MaxStringLength)
            FailAtStart("String longer than " + std::to_string(Limits.MaxStringLength) + " bytes");
        Current.Text += c;
    }

    // A view: the lexer reads the caller's text in place and must not outlive it.
    std::string_view Text;
    const TDKFormLimits& Limits;
    size_t Pos = 0;
    int32_t Line = 1;
    int32_t Column = 1;
    TToken Current;
};

// ---------------------------------------------------------------------------------------------
// Reading, step 2: the checked tree

struct TBoundObject;

// One value of the form, bound to the property it sets.
struct TBoundEntry {
    // Exactly one of Property and Defined is set; which of Value, List, Object or Items is filled
    // follows from it and from the property's kind.
    const TDKPropertyInfo* Property = nullptr;
    const TDKDefinedPropertyInfo* Defined = nullptr;
    TDKPropertyValue Value;               // plain properties
    TDKDefinedValue List;                 // defined properties
    std::unique_ptr<TBoundObject> Object; // nested objects
    std::vector<TBoundObject> Items;      // collections
};

// The checked values for one object (the root, a nested object or a collection item).
struct TBoundObject {
    const TDKClassProperties* Class = nullptr;
    std::vector<TBoundEntry> Entries; // in the order of their first mention
};

// Parses form text into a tree bound to the property tables, checking every name, type, range and
// limit on the way; it never touches the object read into. One parser per read.
class TFormParser {
public:
    TFormParser(std::string_view text, const TDKFormLimits& limits) : Lexer(text, limits), Limits(limits) {}

    // Parses "object Name: Class ... end" and returns the name.
    std::string ParseForm(TBoundObject& root) {
        const TToken start = Lexer.Next();
        if (!start.IsWord("object"))
            Fail(start, "Expected 'object', found " + Describe(start));
        const TToken name = ExpectKind(TTokenKind::Identifier, "an object name");
        Expect(':');
        const TToken className = ExpectKind(TTokenKind::Identifier, "a class name");
        // The class name must equal the name in the root's table, so a form cannot be read into an
        // object of another class.
        if (className.Text != root.Class->GetClassName())
            Fail(className, "The form holds a " + className.Text + ", not a " + root.Class->GetClassName());
        ParseBody(root, 0, start, "object");
        // Anything after the closing end, even a single symbol, is an error.
        const TToken rest = Lexer.Peek();
        if (rest.Kind != TTokenKind::End)
            Fail(rest, "Text after the end of the form");
        return name.Text;
    }

private:
    TToken Expect(char symbol) {
        TToken t = Lexer.Next();
        if (!t.Is(symbol))
            Fail(t, std::string("Expected '") + symbol + "', found " + Describe(t));
        return t;
    }

    TToken ExpectKind(TTokenKind kind, const std::string& what) {
        TToken t = Lexer.Next();
        if (t.Kind != kind)
            Fail(t, "Expected " + what + ", found " + Describe(t));
        return t;
    }

    void CheckDepth(const TToken& at, int32_t depth) const {
        // Depth grows by one for each dotted step and each item level; with MaxDepth 2, A.B.C = 1
        // passes (depth 2 when C is read) while A.B.C.D fails.
        if (depth > Limits.MaxDepth)
            Fail(at, "Nesting deeper than " + std::to_string(Limits.MaxDepth) + " levels");
    }

    // Assignments up to and including the block's 'end'.
    void ParseBody(TBoundObject& object, int32_t depth, const TToken& opener, const char* what) {
        for (;;) {
            // A reference to the lexer's current token, valid only until the next call of Next.
            const TToken& t = Lexer.Peek();
            if (t.IsWord("end")) {
                Lexer.Next();
                return;
            }
            if (t.Kind == TTokenKind::End)
                Fail(t, std::string("Unterminated ") + what + " begun at line " +
                            std::to_string(opener.Line) + ": 'end' expected");
            ParseAssignment(object, depth);
        }
    }

    void ParseAssignment(TBoundObject& object, int32_t depth) {
        // For Font.Style.Bold = True, Font and Style are resolved through NestedEntry and Bold is
        // then looked up in Style's class.
        TBoundObject* target = &object;
        TToken name = ExpectKind(TTokenKind::Identifier, "a property name");
        while (Lexer.Peek().Is('.')) {
            target = &NestedEntry(*target, name);
            CheckDepth(name, ++depth);
            Lexer.Next();
            name = ExpectKind(TTokenKind::Identifier, "a property name");
        }
        TBoundEntry entry;
        entry.Property = target->Class->Find(name.Text);
        // A table property shadows a defined property of the same name.
        entry.Defined = entry.Property ? nullptr : target->Class->FindDefined(name.Text);
        if (!entry.Property && !entry.Defined)
            Fail(name, "Unknown property '" + name.Text + "' of " + target->Class->GetClassName());
        // Object properties take values only through their own properties, never by direct
        // assignment.
        if (entry.Property && entry.Property->Kind == TDKPropertyKind::Object)
            Fail(name, "'" + name.Text + "' is an object: give its properties as " + name.Text + ".<name>");
        // Duplicates are checked within the target object only; a nested object named in several
        // dotted paths reuses its entry instead, so Font.Size and Font.Name land in one bound
        // object.
        for (const TBoundEntry& e : target->Entries)
            if (e.Property == entry.Property && e.Defined == entry.Defined)
                Fail(name, "Property '" + name.Text + "' given twice");
        Expect('=');
        if (entry.Defined)
            entry.List = ParseList(*entry.Defined);
        else if (entry.Property->Kind == TDKPropertyKind::Collection)
            entry.Items = ParseCollection(*entry.Property, depth);
        else
            entry.Value = ParsePlain(*entry.Property);
        // The entry is stored only after its value has parsed whole.
        target->Entries.push_back(std::move(entry));
    }

    // The entry of a nested object named by a dotted path, made on its first mention.
    TBoundObject& NestedEntry(TBoundObject& object, const TToken& name) {
        const TDKPropertyInfo* p = object.Class->Find(name.Text);
        if (!p)
            Fail(name, "Unknown property '" + name.Text + "' of " + object.Class->GetClassName());
        if (p->Kind != TDKPropertyKind::Object)
            Fail(name, "'" + name.Text + "' is not an object");
        for (TBoundEntry& e : object.Entries)
            if (e.Property == p)
                return *e.Object;
        // The bound object sits behind a unique_ptr, so the reference returned survives later
        // growth of the Entries vector.
        TBoundEntry& entry = object.Entries.emplace_back();
        entry.Property = p;
        entry.Object = std::make_unique<TBoundObject>();
        entry.Object->Class = &p->NestedClass();
        return *entry.Object;
    }

    std::vector<TBoundObject> ParseCollection(const TDKPropertyInfo& p, int32_t depth) {
        const TToken open = Lexer.Next();
        if (!open.Is('<'))
            Fail(open, "Expected '<' for '" + p.Name + "', found " + Describe(open));
        std::vector<TBoundObject> items;
        for (;;) {
            const TToken t = Lexer.Next();
            if (t.Is('>'))
                return items;
            if (t.Kind == TTokenKind::End)
                Fail(t,
                     "Unterminated collection begun at line " + std::to_string(open.Line) + ": '>' expected");
            if (!t.IsWord("item"))
                Fail(t, "Expected 'item' or '>', found " + Describe(t));
            // Items sit one level below the collection's owner.
            CheckDepth(t, depth + 1);
            // ItemCount is shared by the whole read, so the limit counts items across all
            // collections and nesting levels.
            if (++ItemCount > Limits.MaxItemCount)
                Fail(t, "More than " + std::to_string(Limits.MaxItemCount) + " collection items");
            TBoundObject& item = items.emplace_back();
            item.Class = &p.NestedClass();
            ParseBody(item, depth + 1, t, "item");
        }
    }

    TDKPropertyValue ParsePlain(const TDKPropertyInfo& p) {
        switch (p.Kind) {
        case TDKPropertyKind::Bool:
            return ParseBool(p);
        case TDKPropertyKind::Int32:
        case TDKPropertyKind::Cursor:
            // Cursor codes use the signed 32-bit range; UInt32 and Color accept 0 to the unsigned
            // 32-bit maximum.
            return ParseInteger(Lexer.Next(), p.Name, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max());
        case TDKPropertyKind::UInt32:
        case TDKPropertyKind::Color:
            return ParseInteger(Lexer.Next(), p.Name, 0, std::numeric_limits<uint32_t>::max());
        case TDKPropertyKind::Double:
            return ParseReal(Lexer.Next(), p.Name);
        case TDKPropertyKind::String: {
            // Only a String token is accepted; a bare identifier is not a string.
            TToken t = ExpectKind(TTokenKind::String, "a string for '" + p.Name + "'");
            return std::move(t.Text);
        }
        case TDKPropertyKind::Enum:
            return ParseIdentifier(p);
        default:
            // Every kind not listed above is read as a set.
            return ParseSet(p);
        }
    }

    bool ParseBool(const TDKPropertyInfo& p) {
        const TToken t = Lexer.Next();
        if (!t.IsWord("True") && !t.IsWord("False"))
            Fail(t, "Expected True or False for '" + p.Name + "', found " + Describe(t));
        // Case matters: true is rejected.
        return t.Text == "True";
    }

    static int64_t ParseInteger(const TToken& t, const std::string& name, int64_t min, int64_t max) {
        if (t.Kind != TTokenKind::Integer)
            Fail(t, "Expected an integer for '" + name + "', found " + Describe(t));
        int64_t value = 0;
        std::from_chars_result r{};
        // $ values are read as unsigned 64-bit and rejected above the int64 maximum before the
        // range test; $FFFFFFFF gives 4294967295, valid for Color but out of range for Int32.
        if (t.Text[0] == '$') {
            uint64_t bits = 0;
            r = std::from_chars(t.Text.data() + 1, t.Text.data() + t.Text.size(), bits, 16);
            value = static_cast<int64_t>(bits);
            if (bits > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                r.ec = std::errc::result_out_of_range;
        } else {
            // std::from_chars does not accept a leading +, so it is skipped.
            const char* first = t.Text.data() + (t.Text[0] == '+' ? 1 : 0);
            r = std::from_chars(first, t.Text.data() + t.Text.size(), value);
        }
        // Overflow in from_chars and values outside min to max give the same message, which names
        // the range.
        if (r.ec != std::errc() || value < min || value > max)
            Fail(t, "Value " + t.Text + " out of range for '" + name + "' (" + std::to_string(min) + " to " +
                        std::to_string(max) + ")");
        return value;
    }

    static double ParseReal(const TToken& t, const std::string& name) {
        // A hex integer is accepted for a double and read as a nonnegative integer.
        if (t.Kind == TTokenKind::Integer && t.Text[0] == '$')
            return static_cast<double>(ParseInteger(t, name, 0, std::numeric_limits<int64_t>::max()));
        // NaN and Inf arrive as identifiers, -Inf as the Real token the lexer makes for it.
        if (t.IsWord("NaN"))
            return std::numeric_limits<double>::quiet_NaN();
        if (t.IsWord("Inf") || (t.Kind == TTokenKind::Real && t.Text == "-Inf"))
            return t.Text[0] == '-' ? -std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::infinity();
        // Plain integers such as 3 are read as reals too.
        if (t.Kind != TTokenKind::Integer && t.Kind != TTokenKind::Real)
            Fail(t, "Expected a number for '" + name + "', found " + Describe(t));
        const char* first = t.Text.data() + (t.Text[0] == '+' ? 1 : 0);
        double value = 0;
        const auto r = std::from_chars(first, t.Text.data() + t.Text.size(), value);
        // A value beyond the double range, such as 1e999, fails rather than becoming infinity.
        if (r.ec != std::errc() || !std::isfinite(value))
            Fail(t, "Value " + t.Text + " out of range for '" + name + "'");
        return value;
    }

    int64_t IdentifierOrdinal(const TDKPropertyInfo& p, const TToken& t) {
        if (t.Kind != TTokenKind::Identifier)
            Fail(t, "Expected an identifier for '" + p.Name + "', found " + Describe(t));
        // The ordinal is the position in Identifiers, matched case-sensitively; the error lists
        // every valid identifier.
        for (size_t i = 0; i < p.Identifiers.size(); ++i)
            if (p.Identifiers[i] == t.Text)
                return static_cast<int64_t>(i);
        std::string known;
        for (const std::string& id : p.Identifiers)
            known += (known.empty() ? "" : ", ") + id;
        Fail(t, "'" + t.Text + "' is not a value of '" + p.Name + "' (" + known + ")");
    }

    int64_t ParseIdentifier(const TDKPropertyInfo& p) { return IdentifierOrdinal(p, Lexer.Next()); }

    int64_t ParseSet(const TDKPropertyInfo& p) {
        const TToken open = Lexer.Next();
        if (!open.Is('['))
            Fail(open, "Expected '[' for '" + p.Name + "', found " + Describe(open));
        int64_t mask = 0;
        if (Lexer.Peek().Is(']')) {
            Lexer.Next();
            return mask;
        }
        for (;;) {
            // Each identifier sets the bit of its ordinal: with identifiers a, b, c, [a, c] gives
            // 5; repeats are harmless, and [a,] fails since ] is no identifier.
            mask |= int64_t{1} << IdentifierOrdinal(p, Lexer.Next());
            const TToken t = Lexer.Next();
            if (t.Is(']'))
                return mask;
            if (!t.Is(','))
                Fail(t, "Expected ',' or ']' in '" + p.Name + "', found " + Describe(t));
        }
    }

    TDKDefinedValue ParseList(const TDKDefinedPropertyInfo& d) {
        const TToken open = Lexer.Next();
        if (!open.Is('('))
            Fail(open, "Expected '(' for '" + d.Name + "', found " + Describe(open));
        std::vector<int32_t> integers;
        std::vector<double> reals;
        for (size_t count = 0;; ++count) {
            const TToken t = Lexer.Next();
            if (t.Is(')'))
                break;
            if (t.Kind == TTokenKind::End)
                Fail(t, "Unterminated list begun at line " + std::to_string(open.Line) + ": ')' expected");
            // Checked before the value is parsed, so MaxListCount values pass and one more fails.
            if (count == Limits.MaxListCount)
                Fail(t, "More than " + std::to_string(Limits.MaxListCount) + " values in '" + d.Name + "'");
            // Integer lists hold 32-bit values; real lists accept any form ParseReal reads.
            if (d.Kind == TDKDefinedPropertyInfo::Integers)
                integers.push_back(static_cast<int32_t>(ParseInteger(
                    t, d.Name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
            else
                reals.push_back(ParseReal(t, d.Name));
        }
        if (d.Kind == TDKDefinedPropertyInfo::Integers)
            return integers;
        return reals;
    }

    TFormLexer Lexer;
    const TDKFormLimits& Limits;
    size_t ItemCount = 0;
};

// ---------------------------------------------------------------------------------------------
// Reading, step 3: applying a sound tree

// Calls visit(property, part) for each nested object and collection of the object.
template <class Visit>
void ForEachPart(const TDKPersistent& object, const TDKClassProperties& table, Visit&& visit) {
    // Parts whose getter returns null are skipped.
    for (const TDKPropertyInfo& p : table.GetProperties())
        if (!p.IsPlain())
            if (TDKPersistent* part = p.GetObject(object))
                visit(p, *part);
}

void ResetToDefaults(TDKPersistent& object, const TDKClassProperties& table) {
    // InitDefaults resets the object's own values, collections are emptied through Clear, whose
    // deletions fire the usual hooks, and nested objects are reset by the same rule.
    object.InitDefaults();
    ForEachPart(object, table, [](const TDKPropertyInfo& p, TDKPersistent& part) {
        if (p.Kind == TDKPropertyKind::Collection)
            static_cast<TDKCollection&>(part).Clear();
        else
            ResetToDefaults(part, p.NestedClass());
    });
}

void Apply(const TBoundObject& bound, TDKPersistent& object) {
    // Entries are applied in order of first mention, through each property's Set or Read; a nested
    // part that is null is passed over without an error.
    for (const TBoundEntry& e : bound.Entries) {
        if (e.Defined)
            e.Defined->Read(object, e.List);
        else if (e.Property->IsPlain())
            e.Property->Set(object, e.Value);
        else if (TDKPersistent* part = e.Property->GetObject(object)) {
            if (e.Property->Kind == TDKPropertyKind::Object)
                Apply(*e.Object, *part);
            else
                for (const TBoundObject& item : e.Items)
                    Apply(item, *static_cast<TDKCollection*>(part)->Add());
        }
    }
}

// Parts before their owner, so an owner's Loaded sees its parts settled.
void RunLoaded(TDKPersistent& object, const TDKClassProperties& table) {
    // Order for a collection: every item, then the collection's own Loaded; the owner's Loaded
    // comes after all its parts.
    ForEachPart(object, table, [](const TDKPropertyInfo& p, TDKPersistent& part) {
        if (p.Kind == TDKPropertyKind::Object)
            return RunLoaded(part, p.NestedClass());
        auto& collection = static_cast<TDKCollection&>(part);
        for (int32_t i = 0; i < collection.GetCount(); ++i)
            RunLoaded(*collection.GetNoLockItem(i), p.NestedClass());
        collection.Loaded();
    });
    object.Loaded();
}

} // namespace ks::detail

using namespace ks::detail;

std::string DKWriteForm(const TDKPersistent& root, std::string_view name) {
    // The name must be an identifier, since the reader lexes it as one.
    if (!IsIdentifier(name))
        throw std::invalid_argument("'" + std::string(name) + "' is not an identifier");
    return TFormWriter().Write(root, name);
}

std::string DKReadForm(std::string_view text, TDKPersistent& root, const TDKFormLimits& limits) {
    if (text.size() > limits.MaxInputSize)
        throw EFormError(1, 1, "Form larger than " + std::to_string(limits.MaxInputSize) + " bytes");
    const TDKClassProperties& table = root.GetProperties();
    TBoundObject bound;
    bound.Class = &table;
    // The whole text is parsed and checked before the root is touched, so a form with any error in
    // it leaves the object as it was.
    const std::string name = TFormParser(text, limits).ParseForm(bound);
    // If resetting or applying throws, only the root gets Loaded before the exception goes on, and
    // the root keeps whatever was already reset or set; RunLoaded runs only on success.
    root.Loading();
    try {
        ResetToDefaults(root, table);
        Apply(bound, root);
    } catch (...) {
        root.Loaded();
        throw;
    }
    RunLoaded(root, table);
    return name;
}
