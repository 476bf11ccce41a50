// core/OrderedDictionary.h: a map that enumerates in insertion order (request parameters, JSON bodies,
// searches whose result depends on that order). Removing keeps the order of the rest.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

// Pairs sit in _items in insertion order, and _index maps each key to its position there; every
// change must update both. Iterators hand out pairs with a mutable key, which must not be changed,
// because _index would still hold the old one. A lookup costs one hash search, while a removal
// takes time linear in the size.
template <class K, class V, class Hash = std::hash<K>>
class OrderedDictionary {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedDictionary() = default;
    // A key repeated in the list throws, as Add does.
    OrderedDictionary(std::initializer_list<value_type> items) {
        for (const auto& item : items) Add(item.first, item.second);
    }

    // Adds a new key; a key already present is an error.
    void Add(const K& key, V value) {
        if (!TryAdd(key, std::move(value)))
            throw std::invalid_argument("an item with the same key has already been added");
    }
    bool TryAdd(const K& key, V value) {
        if (_index.count(key)) return false;
        // The size before the append is the position the new pair will get.
        _index.emplace(key, _items.size());
        _items.emplace_back(key, std::move(value));
        return true;
    }
    // The value under `key`, added (at the end) with V{} when absent.
    V& operator[](const K& key) {
        auto it = _index.find(key);
        if (it != _index.end()) return _items[it->second].second;
        _index.emplace(key, _items.size());
        return _items.emplace_back(key, V{}).second;
    }
    // The pointer reaches into the vector, so a later add or removal can leave it dangling.
    V* Find(const K& key) {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_items[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_items[it->second].second;
    }
    const V& at(const K& key) const {
        if (const V* v = Find(key)) return *v;
        throw std::out_of_range("key not found");
    }
    bool ContainsKey(const K& key) const { return _index.count(key) != 0; }
    bool Remove(const K& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        std::size_t pos = it->second;
        _index.erase(it);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(pos));
        // Pairs behind the gap moved down one place, so their positions follow: removing b at 1
        // from a, b, c turns c from 2 into 1 and leaves a at 0.
        for (auto& [k, i] : _index)
            if (i > pos) --i;
        return true;
    }
    void Clear() {
        _items.clear();
        _index.clear();
    }
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    iterator begin() { return _items.begin(); }
    iterator end() { return _items.end(); }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }

private:
    std::vector<value_type> _items;
    std::unordered_map<K, std::size_t, Hash> _index;
};
