#pragma once
// Published property tables: each class declares the properties it streams once, next to the class,
// and the form writer and reader (DKForm.h), InitDefaults and later the setup pages read them.
//
//   const TDKClassProperties& TMyPen::Properties() {
//       static const TDKClassProperties table = TDKPropertiesOf<TMyPen, TDKPersistentNotify>("TMyPen")
//           .Color("Color", &TMyPen::GetColor, &TMyPen::SetColor, &TMyPen::GetDefaultColor)
//           .Int32("Width", &TMyPen::GetWidth, &TMyPen::SetWidth, 1)
//           .Enum("Dash", &TMyPen::GetDash, &TMyPen::SetDash, sdSolid, StrokeDashNames);
//       return table;
//   }
//
// A default is a value or a function of the object (a changeable default, e.g. the colour its owner
// gave it at creation). A class sees its bases' properties and may redeclare their defaults.
// Thread contract: tables are built once (function-local statics) and read-only afterwards.

#include "DKCollection.h"
#include "DKPersistent.h"
#include "DKTypes.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

enum class TDKPropertyKind {
    Bool,
    Int32,
    UInt32,
    Double,
    String,
    Enum,
    Set,
    Color,
    Cursor,
    Object,
    Collection
};

// A plain property's value with its type erased: enumerations as ordinals, sets as bit masks
// (bit i is the i-th identifier), integers, colours and cursor codes as int64_t.
using TDKPropertyValue = std::variant<bool, int64_t, double, std::string>;

// A defined property's value: a list of integers or a list of reals.
using TDKDefinedValue = std::variant<std::vector<int32_t>, std::vector<double>>;

// The identifiers of an enumeration's values, in the order of the values (0, 1, 2 ...).
using TDKIdentifiers = std::vector<std::string>;

class TDKClassProperties;

// One published property: how to read, write and default it, and when it is stored.
struct TDKPropertyInfo {
    std::string Name;
    TDKPropertyKind Kind = TDKPropertyKind::Bool;
    TDKIdentifiers Identifiers; // Enum and Set
    std::function<TDKPropertyValue(const TDKPersistent&)> Get;
    std::function<void(TDKPersistent&, const TDKPropertyValue&)> Set;
    std::function<TDKPropertyValue(const TDKPersistent&)> Default;
    std::function<bool(const TDKPersistent&)> StoredWhen;          // replaces "differs from its default"
    std::function<TDKPersistent*(const TDKPersistent&)> GetObject; // Object and Collection
    const TDKClassProperties& (*NestedClass)() = nullptr; // Object: its class; Collection: the items'

    bool IsPlain() const { return Kind != TDKPropertyKind::Object && Kind != TDKPropertyKind::Collection; }
    // Whether the writer stores this plain or collection property of the object.
    bool IsStored(const TDKPersistent& object) const;
};

// A named extra value that is not a plain property (indices of referenced items, older layouts).
struct TDKDefinedPropertyInfo {
    enum TKind { Integers, Reals };
    std::string Name;
    TKind Kind = Integers;
    std::function<void(TDKPersistent&, const TDKDefinedValue&)> Read;
    // Empty for values only read (older layouts); returns nothing when there is nothing to store.
    std::function<std::optional<TDKDefinedValue>(const TDKPersistent&)> Write;
};

// The table of one class: its bases' properties first (with redeclared defaults), then its own.
class TDKClassProperties {
public:
    TDKClassProperties(std::string className, const TDKClassProperties* base);

    const std::string& GetClassName() const { return ClassName; }
    const std::vector<TDKPropertyInfo>& GetProperties() const { return Properties; }
    const std::vector<TDKDefinedPropertyInfo>& GetDefinedProperties() const { return Defined; }
    const TDKPropertyInfo* Find(std::string_view name) const;
    const TDKDefinedPropertyInfo* FindDefined(std::string_view name) const;

    // Sets every plain property of the object to its default through its setter.
    void InitDefaults(TDKPersistent& object) const;

protected:
    void AddProperty(TDKPropertyInfo info);
    void AddDefined(TDKDefinedPropertyInfo info);
    TDKPropertyInfo& Last();
    // An inherited plain property; throws std::logic_error when there is none by that name.
    TDKPropertyInfo& InheritedPlain(std::string_view name);
    void Redeclare(std::string_view name, std::function<TDKPropertyValue(const TDKPersistent&)> def,
                   size_t valueIndex);

private:
    void CheckNewName(const std::string& name) const;

    std::string ClassName;
    std::vector<TDKPropertyInfo> Properties;
    std::vector<TDKDefinedPropertyInfo> Defined;
};

namespace ks::detail {

bool IsIdentifier(std::string_view text);
// Equal values; two NaNs are the same value.
bool SamePropertyValue(const TDKPropertyValue& a, const TDKPropertyValue& b);

template <class V> TDKPropertyValue ToPropertyValue(const V& value) {
    if constexpr (std::same_as<V, bool> || std::same_as<V, std::string>)
        return value;
    else if constexpr (std::floating_point<V>)
        return static_cast<double>(value);
    else if constexpr (std::is_enum_v<V>)
        return static_cast<int64_t>(static_cast<std::underlying_type_t<V>>(value));
    else
        return static_cast<int64_t>(value);
}

template <class V> V FromPropertyValue(const TDKPropertyValue& value) {
    if constexpr (std::same_as<V, bool> || std::same_as<V, std::string>)
        return std::get<V>(value);
    else if constexpr (std::floating_point<V>)
        return static_cast<V>(std::get<double>(value));
    else if constexpr (std::is_enum_v<V>)
        return static_cast<V>(static_cast<std::underlying_type_t<V>>(std::get<int64_t>(value)));
    else
        return static_cast<V>(std::get<int64_t>(value));
}

// The value's type a getter returns.
template <class T, class G> using GetterValue = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;

} // namespace ks::detail

// Builds the table of class T whose base class is Base; every method returns the builder, so a table
// reads as one chain. Getters are const member functions (or callables on const T&), setters take
// the value; defaults are values or const member functions (changeable defaults).
template <class T, class Base> class TDKPropertiesOf : public TDKClassProperties {
    static_assert(std::derived_from<T, Base> && std::derived_from<Base, TDKPersistent>);

public:
    explicit TDKPropertiesOf(std::string className)
        : TDKClassProperties(std::move(className), &Base::Properties()) {}

    template <class G, class S, class D> TDKPropertiesOf& Bool(std::string name, G get, S set, D def) {
        return Plain<bool>(TDKPropertyKind::Bool, std::move(name), get, set, def);
    }
    template <class G, class S, class D> TDKPropertiesOf& Int32(std::string name, G get, S set, D def) {
        return Plain<int32_t>(TDKPropertyKind::Int32, std::move(name), get, set, def);
    }
    template <class G, class S, class D> TDKPropertiesOf& UInt32(std::string name, G get, S set, D def) {
        return Plain<uint32_t>(TDKPropertyKind::UInt32, std::move(name), get, set, def);
    }
    template <class G, class S, class D> TDKPropertiesOf& Double(std::string name, G get, S set, D def) {
        return Plain<double>(TDKPropertyKind::Double, std::move(name), get, set, def);
    }
    template <class G, class S, class D> TDKPropertiesOf& String(std::string name, G get, S set, D def) {
        return Plain<std::string>(TDKPropertyKind::String, std::move(name), get, set, def);
    }
    template <class G, class S, class D> TDKPropertiesOf& Color(std::string name, G get, S set, D def) {
        return Plain<TAlphaColor>(TDKPropertyKind::Color, std::move(name), get, set, def);
    }
    template <class G, class S, class D> TDKPropertiesOf& Cursor(std::string name, G get, S set, D def) {
        return Plain<TCursor>(TDKPropertyKind::Cursor, std::move(name), get, set, def);
    }
    // An enumeration stored by identifier; identifiers name the values 0, 1, 2 ... in order.
    template <class G, class S, class D>
    TDKPropertiesOf& Enum(std::string name, G get, S set, D def, TDKIdentifiers identifiers) {
        using V = ks::detail::GetterValue<T, G>;
        static_assert(std::is_enum_v<V>, "Enum properties take an enumeration type");
        return Plain<V>(TDKPropertyKind::Enum, std::move(name), get, set, def, std::move(identifiers));
    }
    // A set stored as [a, b]; the value is an unsigned bit mask whose bit i is identifiers[i].
    template <class G, class S, class D>
    TDKPropertiesOf& Set(std::string name, G get, S set, D def, TDKIdentifiers identifiers) {
        using V = ks::detail::GetterValue<T, G>;
        static_assert(std::unsigned_integral<V> && !std::same_as<V, bool>, "Set properties take a bit mask");
        return Plain<V>(TDKPropertyKind::Set, std::move(name), get, set, def, std::move(identifiers));
    }
    // An owned object, written as dotted names (Font.Size = 10). The getter never returns null and
    // is declared with the object's exact class, whose table describes it.
    template <class G> TDKPropertiesOf& Object(std::string name, G get) {
        using N = std::remove_pointer_t<ks::detail::GetterValue<T, G>>;
        static_assert(std::derived_from<N, TDKPersistent>, "Object properties return a persistent pointer");
        return Nested(TDKPropertyKind::Object, std::move(name), get, &N::Properties);
    }
    // An owned collection, written as < item ... end >; stored when it holds items.
    template <class G> TDKPropertiesOf& Collection(std::string name, G get) {
        using C = std::remove_pointer_t<ks::detail::GetterValue<T, G>>;
        static_assert(std::derived_from<C, TDKCollection>,
                      "Collection properties return a collection pointer");
        return Nested(TDKPropertyKind::Collection, std::move(name), get, &C::ItemType::Properties);
    }

    // Replaces the "differs from its default" rule of the property declared last. The predicate must
    // hold whenever the value differs from its default: reading resets what the form leaves out.
    template <class P> TDKPropertiesOf& StoredWhen(P predicate) {
        Last().StoredWhen = StoredFunction(predicate);
        return *this;
    }
    // The same for an inherited plain property (whose value a subclass may make differ from the
    // declared default in ways a reader does not repeat).
    template <class P> TDKPropertiesOf& StoredWhen(std::string_view name, P predicate) {
        InheritedPlain(name).StoredWhen = StoredFunction(predicate);
        return *this;
    }
    // Redeclares the default of an inherited property (a value or a function of the object).
    template <class D> TDKPropertiesOf& Default(std::string_view name, D def) {
        using V = DefaultValue<D>;
        Redeclare(name, DefaultFunction<V>(def), ks::detail::ToPropertyValue<V>(V{}).index());
        return *this;
    }

    // A defined property holding a list of integers: read(const std::vector<int32_t>&) and
    // write() -> std::optional<std::vector<int32_t>> (nothing: not stored). Without a writer the
    // value is only read.
    template <class R, class W = std::nullptr_t>
    TDKPropertiesOf& DefineIntegers(std::string name, R read, W write = nullptr) {
        return Define<int32_t>(TDKDefinedPropertyInfo::Integers, std::move(name), read, write);
    }
    // The same with a list of reals (integers are read as reals).
    template <class R, class W = std::nullptr_t>
    TDKPropertiesOf& DefineReals(std::string name, R read, W write = nullptr) {
        return Define<double>(TDKDefinedPropertyInfo::Reals, std::move(name), read, write);
    }

private:
    // The value type of a default given as a value or as a function of the object.
    template <class D> struct DefaultValueOf {
        using type = std::conditional_t<std::is_convertible_v<D, std::string_view>, std::string, D>;
    };
    template <class D>
    requires std::is_invocable_v<D, const T&>
    struct DefaultValueOf<D> {
        using type = ks::detail::GetterValue<T, D>;
    };
    template <class D> using DefaultValue = typename DefaultValueOf<D>::type;

    template <class P> static std::function<bool(const TDKPersistent&)> StoredFunction(P predicate) {
        return
            [predicate](const TDKPersistent& o) { return std::invoke(predicate, static_cast<const T&>(o)); };
    }

    template <class V, class D> static auto DefaultFunction(D def) {
        if constexpr (std::is_invocable_v<D, const T&>)
            return std::function<TDKPropertyValue(const TDKPersistent&)>([def](const TDKPersistent& o) {
                return ks::detail::ToPropertyValue<V>(std::invoke(def, static_cast<const T&>(o)));
            });
        else
            return std::function<TDKPropertyValue(const TDKPersistent&)>(
                [value = ks::detail::ToPropertyValue<V>(static_cast<V>(def))](const TDKPersistent&) {
                    return value;
                });
    }

    template <class V, class G, class S, class D>
    TDKPropertiesOf& Plain(TDKPropertyKind kind, std::string name, G get, S set, D def,
                           TDKIdentifiers identifiers = {}) {
        static_assert(std::same_as<ks::detail::GetterValue<T, G>, V>, "The getter returns another type");
        static_assert(std::is_invocable_v<S, T&, const V&>, "The setter does not take the getter's type");
        TDKPropertyInfo info;
        info.Name = std::move(name);
        info.Kind = kind;
        info.Identifiers = std::move(identifiers);
        info.Get = [get](const TDKPersistent& o) {
            return ks::detail::ToPropertyValue<V>(std::invoke(get, static_cast<const T&>(o)));
        };
        info.Set = [set](TDKPersistent& o, const TDKPropertyValue& v) {
            std::invoke(set, static_cast<T&>(o), ks::detail::FromPropertyValue<V>(v));
        };
        info.Default = DefaultFunction<V>(def);
        AddProperty(std::move(info));
        return *this;
    }

    template <class G>
    TDKPropertiesOf& Nested(TDKPropertyKind kind, std::string name, G get,
                            const TDKClassProperties& (*nested)()) {
        TDKPropertyInfo info;
        info.Name = std::move(name);
        info.Kind = kind;
        info.GetObject = [get](const TDKPersistent& o) -> TDKPersistent* {
            return std::invoke(get, static_cast<const T&>(o));
        };
        info.NestedClass = nested;
        AddProperty(std::move(info));
        return *this;
    }

    template <class E, class R, class W>
    TDKPropertiesOf& Define(TDKDefinedPropertyInfo::TKind kind, std::string name, R read, W write) {
        static_assert(std::is_invocable_v<R, T&, const std::vector<E>&>, "The reader takes a list");
        TDKDefinedPropertyInfo info;
        info.Name = std::move(name);
        info.Kind = kind;
        info.Read = [read](TDKPersistent& o, const TDKDefinedValue& v) {
            std::invoke(read, static_cast<T&>(o), std::get<std::vector<E>>(v));
        };
        if constexpr (!std::is_null_pointer_v<W>) {
            static_assert(std::same_as<std::invoke_result_t<W, const T&>, std::optional<std::vector<E>>>,
                          "The writer returns an optional list");
            info.Write = [write](const TDKPersistent& o) -> std::optional<TDKDefinedValue> {
                if (auto list = std::invoke(write, static_cast<const T&>(o)))
                    return TDKDefinedValue(std::move(*list));
                return std::nullopt;
            };
        }
        AddDefined(std::move(info));
        return *this;
    }
};
