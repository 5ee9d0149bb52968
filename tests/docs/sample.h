#pragma once
// The file's description.
//
// Its second paragraph.

// A section note: a blank line follows, so it documents nothing.

// What the include brings stays a plain comment.
#include <functional>

// A documented macro.
#define KS_SAMPLE 1

// ---------------------------------------------------------------------------------------------

// A documented enumeration.
enum TSampleKind : int {
    skOne, // the first
    skLast // the last, without a comma
};

// ---------------------------------------------------------------------------------------------
// A separator right above a class stays plain; the comment under it documents the class.
class TSample {
public:
    // A documented member function.
    int Get() const {
        // How it works stays out of the reference.
        int value = Value; // so does this
        return value;
    }
    std::function<void()> OnChange = [] {
        // Inside a lambda: plain.
    };
    const char* Text = "{ // not a comment"; // the text
    // The next line is an access specifier, so this stays plain.
private:
    int Value = 0; // a private member, documented all the same
};

namespace ks {
// A function in a namespace.
void Sample();
} // namespace ks
