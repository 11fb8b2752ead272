// The engine's assets by kind and exact name: text, sprites, fonts, materials and the rest.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// A kind is a C++ type (TextAsset, RawAsset, and the sprite, font and material types of the
// graphics layers). Lookups take the exact name; nothing is ever looked up by joining a
// name into a file path, so a name holding a path separator or ".." finds nothing.
// Assets are shared: a caller keeps its shared_ptr as long as it likes. Built-in assets
// stay for the whole run; others go in unloadUnused() once nothing else holds them.
// Safe from any thread.
class AssetCatalogue {
public:
    // Fills the catalogue with the compiled-in assets folder.
    AssetCatalogue();
    // An empty catalogue (for tests).
    struct Empty { };
    explicit AssetCatalogue(Empty) { }

    template <class T> bool add(std::string name, std::shared_ptr<T> asset, bool builtIn = false)
    {
        return addErased(
            typeid(T), std::move(name), std::static_pointer_cast<void>(std::move(asset)), builtIn);
    }
    template <class T> std::shared_ptr<T> find(std::string_view name) const
    {
        return std::static_pointer_cast<T>(findErased(typeid(T), name));
    }
    template <class T> bool remove(std::string_view name) { return removeErased(typeid(T), name); }
    // Every asset of one kind, by name.
    template <class T> std::vector<std::pair<std::string, std::shared_ptr<T>>> all() const
    {
        std::vector<std::pair<std::string, std::shared_ptr<T>>> out;
        for (auto& [name, p] : allErased(typeid(T)))
            out.emplace_back(name, std::static_pointer_cast<T>(p));
        return out;
    }
    template <class T> std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (auto& [name, p] : allErased(typeid(T)))
            out.push_back(name);
        return out;
    }

    // The text of a text asset, or empty when there is none by that name.
    std::string text(std::string_view name) const;

    // Drops every asset that is not built in and that only the catalogue still holds;
    // returns how many went.
    int unloadUnused();

    // A name the catalogue accepts: not empty, at most 200 bytes, no path separator,
    // no "..", no control characters.
    static bool isValidName(std::string_view name);

    // Adds the files of an assets folder (compiled in, or installed beside the program):
    // text extensions become TextAsset, everything else RawAsset; the name is the file
    // name without its extension. A name already present is kept and the newcomer logged.
    void addFile(std::string_view path, std::string_view bytes, bool builtIn);

private:
    struct Entry {
        std::shared_ptr<void> asset;
        bool builtIn { false };
    };
    using Kind = std::type_index;

    bool addErased(Kind kind, std::string name, std::shared_ptr<void> asset, bool builtIn);
    std::shared_ptr<void> findErased(Kind kind, std::string_view name) const;
    bool removeErased(Kind kind, std::string_view name);
    std::vector<std::pair<std::string, std::shared_ptr<void>>> allErased(Kind kind) const;

    mutable std::mutex mutex;
    std::map<Kind, std::map<std::string, Entry, std::less<>>> kinds;
};

} // namespace engine
