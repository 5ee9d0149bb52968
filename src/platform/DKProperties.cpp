/*
 * Checks names and identifiers while tables are built, copies a base table into a derived one, and
 * looks properties up by exact name. Plain values are passed around as TDKPropertyValue, and its
 * variant index decides both equality and whether a redeclared default keeps the property's type.
 * Whether a property is stored is decided by its predicate if one is set, by the item count for a
 * collection, and otherwise by comparing the getter's value with the default.
 */
#include "DKProperties.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace ks::detail {

bool IsIdentifier(std::string_view text) {
    // Empty text or a leading digit fails; after that only letters, digits and '_' pass, so "_a1"
    // is accepted and "1a" is not. The unsigned char cast keeps negative chars away from the ctype
    // functions.
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool SamePropertyValue(const TDKPropertyValue& a, const TDKPropertyValue& b) {
    // Values of different alternatives never match, so bool true and int64_t 1 differ.
    if (a.index() != b.index())
        return false;
    if (const double* x = std::get_if<double>(&a))
        return TDKBasicLock::SameValue(*x, std::get<double>(b));
    return a == b;
}

// The variant alternative that holds values of a plain kind.
size_t ValueIndexOf(TDKPropertyKind kind) {
    // Must follow the alternative order of TDKPropertyValue (bool, int64_t, double, string);
    // Int32, UInt32, Enum, Set, Color and Cursor all land on int64_t at index 1.
    switch (kind) {
    case TDKPropertyKind::Bool:
        return 0;
    case TDKPropertyKind::Double:
        return 2;
    case TDKPropertyKind::String:
        return 3;
    default:
        return 1;
    }
}

} // namespace ks::detail

using namespace ks::detail;

bool TDKPropertyInfo::IsStored(const TDKPersistent& object) const {
    if (StoredWhen)
        return StoredWhen(object);
    if (Kind == TDKPropertyKind::Collection)
        return static_cast<const TDKCollection*>(GetObject(object))->GetCount() > 0;
    return !SamePropertyValue(Get(object), Default(object));
}

TDKClassProperties::TDKClassProperties(std::string className, const TDKClassProperties* base)
    : ClassName(std::move(className)) {
    if (base) {
        // The derived table starts as a copy of the base's, so inherited properties come first in
        // their original order.
        Properties = base->Properties;
        Defined = base->Defined;
    }
}

const TDKPropertyInfo* TDKClassProperties::Find(std::string_view name) const {
    auto it =
        std::find_if(Properties.begin(), Properties.end(), [name](const auto& p) { return p.Name == name; });
    return it == Properties.end() ? nullptr : &*it;
}

const TDKDefinedPropertyInfo* TDKClassProperties::FindDefined(std::string_view name) const {
    auto it = std::find_if(Defined.begin(), Defined.end(), [name](const auto& p) { return p.Name == name; });
    return it == Defined.end() ? nullptr : &*it;
}

void TDKClassProperties::InitDefaults(TDKPersistent& object) const {
    // Object and collection properties are skipped; each plain value goes through its setter, so
    // whatever the setter does also runs.
    for (const TDKPropertyInfo& p : Properties)
        if (p.IsPlain())
            p.Set(object, p.Default(object));
}

// Mistakes in a table are programming errors: they throw when the table is first built.
void TDKClassProperties::CheckNewName(const std::string& name) const {
    if (!IsIdentifier(name))
        throw std::logic_error(ClassName + ": '" + name + "' is not an identifier");
    // Names must be unique across plain and defined properties, inherited ones included.
    if (Find(name) || FindDefined(name))
        throw std::logic_error(ClassName + ": property '" + name + "' is declared twice");
}

void TDKClassProperties::AddProperty(TDKPropertyInfo info) {
    CheckNewName(info.Name);
    const bool named = info.Kind == TDKPropertyKind::Enum || info.Kind == TDKPropertyKind::Set;
    if (named && info.Identifiers.empty())
        throw std::logic_error(ClassName + "." + info.Name + ": no identifiers");
    // The mask is held in an int64_t, so at most 63 members keep every bit below the sign bit.
    if (info.Kind == TDKPropertyKind::Set && info.Identifiers.size() > 63)
        throw std::logic_error(ClassName + "." + info.Name + ": a set has at most 63 members");
    for (const std::string& id : info.Identifiers)
        if (!IsIdentifier(id) || std::count(info.Identifiers.begin(), info.Identifiers.end(), id) > 1)
            throw std::logic_error(ClassName + "." + info.Name + ": bad or repeated identifier '" + id + "'");
    Properties.push_back(std::move(info));
}

void TDKClassProperties::AddDefined(TDKDefinedPropertyInfo info) {
    CheckNewName(info.Name);
    Defined.push_back(std::move(info));
}

TDKPropertyInfo& TDKClassProperties::Last() {
    // StoredWhen without a name applies to this entry, so it must follow a declaration.
    if (Properties.empty())
        throw std::logic_error(ClassName + ": no property declared yet");
    return Properties.back();
}

TDKPropertyInfo& TDKClassProperties::InheritedPlain(std::string_view name) {
    auto it =
        std::find_if(Properties.begin(), Properties.end(), [name](const auto& p) { return p.Name == name; });
    if (it == Properties.end() || !it->IsPlain())
        throw std::logic_error(ClassName + ": no inherited plain property '" + std::string(name) + "'");
    return *it;
}

void TDKClassProperties::Redeclare(std::string_view name,
                                   std::function<TDKPropertyValue(const TDKPersistent&)> def,
                                   size_t valueIndex) {
    TDKPropertyInfo& p = InheritedPlain(name);
    // For example, an Int32 property (index 1) redeclared with default 1.5 (a double, index 2)
    // throws.
    if (ValueIndexOf(p.Kind) != valueIndex)
        throw std::logic_error(ClassName + "." + std::string(name) + ": the new default has another type");
    p.Default = std::move(def);
}
