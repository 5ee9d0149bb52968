#pragma once
// The text form format (docs/form-format.md): writes a persistent object with its published
// properties, nested objects and collections, and reads such a text back into an object.
// Thread contract: UI thread; the object's setters take its lock as usual.

#include "DKPersistent.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A form that cannot be read: where (1-based line and column) and why.
class EFormError : public std::runtime_error {
public:
    EFormError(int32_t line, int32_t column, const std::string& reason);

    int32_t GetLine() const { return Line; }
    int32_t GetColumn() const { return Column; }
    const std::string& GetReason() const { return Reason; }

private:
    int32_t Line;
    int32_t Column;
    std::string Reason;
};

// Bounds that keep a hostile form from taking unbounded time or memory.
struct TDKFormLimits {
    size_t MaxInputSize = 4 * 1024 * 1024;
    int32_t MaxDepth = 32;              // nested objects and collection items below the root
    size_t MaxStringLength = 64 * 1024; // bytes of one string value
    size_t MaxListCount = 4096;         // values of one defined-property list
    size_t MaxItemCount = 65536;        // collection items in the whole form
};

// Writes "object <name>: <class> ... end" with every value that is stored (by default: that differs
// from its default). Throws std::invalid_argument when the name is not an identifier.
std::string DKWriteForm(const TDKPersistent& root, std::string_view name);

// Reads a form into the object and returns the object's name. The whole text is parsed and checked
// against the property tables first; only a sound form is applied: the object tree is reset to its
// defaults (collections emptied), the form's values are set through the setters, collection items
// are created through their collections, defined properties are read, and then Loaded runs on every
// object of the tree, parts before their owner. A malformed form throws EFormError and changes
// nothing.
std::string DKReadForm(std::string_view text, TDKPersistent& root, const TDKFormLimits& limits = {});
