// The resource registry's map: records by exact name, kept in the order they were registered.
#pragma once

#include "documents/resources/resource.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace project {

// Lookups compare names exactly (case-sensitive); iteration runs in registration order,
// which the pickers and the type lists hand on. Not locked: the owner guards it.
class ResourceMap {
public:
    using Record = std::shared_ptr<networkLayer::resource>;

    // The record of that name, or null.
    Record find(std::string_view name) const
    {
        auto it = index.find(std::string(name));
        return it == index.end() ? nullptr : records[it->second];
    }
    bool contains(std::string_view name) const { return index.count(std::string(name)) != 0; }
    // False, leaving the first record in place, when the name is taken.
    bool insert(const std::string& name, Record record)
    {
        if (contains(name))
            return false;
        index.emplace(name, records.size());
        records.push_back(std::move(record));
        return true;
    }
    // The slot of that name, appended empty when the name is new.
    Record& operator[](const std::string& name)
    {
        auto it = index.find(name);
        if (it != index.end())
            return records[it->second];
        index.emplace(name, records.size());
        return records.emplace_back();
    }
    void clear()
    {
        index.clear();
        records.clear();
    }
    std::size_t size() const { return records.size(); }
    bool empty() const { return records.empty(); }
    // Registration order.
    const std::vector<Record>& values() const { return records; }

private:
    std::vector<Record> records;
    std::unordered_map<std::string, std::size_t> index;
};

} // namespace project
