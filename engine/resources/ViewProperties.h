// engine/resources/ViewProperties.h: a component type's template properties as one table; each row reads
// its key from a template and writes it back, so the two directions cannot drift apart.
//
//   Properties<Canvas> p;
//   p.Value("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder);
//   p.Enum("renderMode", &Canvas::Mode, &Canvas::SetMode, ModeNames);
#pragma once
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Types.h"

namespace engine {

class ViewContext;

namespace view {
// Reading fails through the context with the key named: "'key'" + why.
void FailKey(ViewContext& ctx, const char* key, const char* why);
Object* ResolvePath(ViewContext& ctx, const char* key, const nlohmann::json& value);
std::string PathOf(const ViewContext& ctx, const Object* object);
bool ParseColor(const nlohmann::json& value, Color& out);
nlohmann::json ColorText(Color c);
}  // namespace view

template <class T>
class Properties {
public:
    struct Row {
        const char* key;
        // Called only when the template holds the key.
        std::function<void(T&, const nlohmann::json&, ViewContext&)> read;
        std::function<void(const T&, nlohmann::json&, const ViewContext&)> write;
    };

    // Every row of a base type's table, in its order.
    template <class Base>
    Properties& Include(const Properties<Base>& base) {
        static_assert(std::is_base_of_v<Base, T>);
        for (const auto& row : base.Rows())
            _rows.push_back(
                {row.key,
                 [read = row.read](T& c, const nlohmann::json& j, ViewContext& ctx) { read(c, j, ctx); },
                 [write = row.write](const T& c, nlohmann::json& j, const ViewContext& ctx) {
                     write(c, j, ctx);
                 }});
        return *this;
    }

    // A row written by hand; `write` may leave the key out.
    Properties& Custom(const char* key, std::function<void(T&, const nlohmann::json&, ViewContext&)> read,
                       std::function<void(const T&, nlohmann::json&, const ViewContext&)> write) {
        _rows.push_back({key, std::move(read), std::move(write)});
        return *this;
    }

    // The row just added is written only when `when` holds (left out, the reader keeps the default).
    Properties& WrittenWhen(std::function<bool(const T&)> when) {
        auto& row = _rows.back();
        row.write = [write = std::move(row.write), when = std::move(when)](const T& c, nlohmann::json& j,
                                                                           const ViewContext& ctx) {
            if (when(c)) write(c, j, ctx);
        };
        return *this;
    }

    // A plain value (bool, number, string) behind a getter and setter or a public member.
    template <class Get, class Set>
    Properties& Value(const char* key, Get get, Set set) {
        using V = std::decay_t<std::invoke_result_t<Get, const T&>>;
        return Custom(
            key,
            [key, set](T& c, const nlohmann::json& j, ViewContext& ctx) {
                V v;
                if (!Get_(j, v)) return view::FailKey(ctx, key, " has the wrong type");
                std::invoke(set, c, std::move(v));
            },
            [key, get](const T& c, nlohmann::json& j, const ViewContext&) { j[key] = std::invoke(get, c); });
    }
    template <class V>
    Properties& Field(const char* key, V T::*member) {
        return Value(key, member, [member](T& c, V v) { c.*member = std::move(v); });
    }

    // An enumeration written by name; `names` lists the enumerators in order.
    template <class Get, class Set, std::size_t N>
    Properties& Enum(const char* key, Get get, Set set, const std::array<const char*, N>& names) {
        using E = std::decay_t<std::invoke_result_t<Get, const T&>>;
        return Custom(
            key,
            [key, set, &names](T& c, const nlohmann::json& j, ViewContext& ctx) {
                if (j.is_string())
                    for (std::size_t i = 0; i < N; ++i)
                        if (j.get<std::string>() == names[i]) return std::invoke(set, c, static_cast<E>(i));
                view::FailKey(ctx, key, " has an unknown value");
            },
            [key, get, &names](const T& c, nlohmann::json& j, const ViewContext&) {
                j[key] = names[static_cast<std::size_t>(std::invoke(get, c))];
            });
    }
    template <class E, std::size_t N>
    Properties& EnumField(const char* key, E T::*member, const std::array<const char*, N>& names) {
        return Enum(
            key, member, [member](T& c, E v) { c.*member = v; }, names);
    }

    // A vector as [x, y].
    template <class Get, class Set>
    Properties& Vec2(const char* key, Get get, Set set) {
        return Custom(
            key,
            [key, set](T& c, const nlohmann::json& j, ViewContext& ctx) {
                if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
                    return view::FailKey(ctx, key, " must be [x, y]");
                std::invoke(set, c, Vector2{j[0].get<float>(), j[1].get<float>()});
            },
            [key, get](const T& c, nlohmann::json& j, const ViewContext&) {
                Vector2 v = std::invoke(get, c);
                j[key] = {v.x, v.y};
            });
    }
    Properties& Vec2Field(const char* key, Vector2 T::*member) {
        return Vec2(key, member, [member](T& c, Vector2 v) { c.*member = v; });
    }

    // A colour as "#RRGGBBAA".
    template <class Get, class Set>
    Properties& Colour(const char* key, Get get, Set set) {
        return Custom(
            key,
            [key, set](T& c, const nlohmann::json& j, ViewContext& ctx) {
                Color colour;
                if (!view::ParseColor(j, colour))
                    return view::FailKey(ctx, key, " must be a colour like \"#RRGGBBAA\"");
                std::invoke(set, c, colour);
            },
            [key, get](const T& c, nlohmann::json& j, const ViewContext&) {
                j[key] = view::ColorText(std::invoke(get, c));
            });
    }

    // Another object of the template (Ref = Object) or a component on it, written as its path.
    template <class Ref, class Get, class Set>
    Properties& Reference(const char* key, Get get, Set set) {
        return Custom(
            key,
            [key, set](T& c, const nlohmann::json& j, ViewContext& ctx) {
                if (!j.is_string()) return view::FailKey(ctx, key, " must be a path");
                Object* o = view::ResolvePath(ctx, key, j);
                if (!o) return;
                if constexpr (std::is_same_v<Ref, Object>) {
                    std::invoke(set, c, o);
                } else {
                    Ref* r = o->GetComponent<Ref>();
                    if (!r)
                        return view::FailKey(
                            ctx, key, (": no such component at '" + j.get<std::string>() + "'").c_str());
                    std::invoke(set, c, r);
                }
            },
            [key, get](const T& c, nlohmann::json& j, const ViewContext& ctx) {
                const Ref* target = std::invoke(get, c);
                if (!target) return;
                if constexpr (std::is_same_v<Ref, Object>)
                    j[key] = view::PathOf(ctx, target);
                else
                    j[key] = view::PathOf(ctx, target->GetObject());
            });
    }

    const std::vector<Row>& Rows() const { return _rows; }

private:
    template <class V>
    static bool Get_(const nlohmann::json& j, V& out) {
        try {
            out = j.get<V>();
            return true;
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }

    std::vector<Row> _rows;
};

}  // namespace engine
