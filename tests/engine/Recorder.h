// A component that writes every lifecycle callback it gets into a shared journal.
#pragma once

#include "engine/Component.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string label)
        : journal(journal)
        , label(std::move(label))
    { }

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationQuit() override { note("onApplicationQuit"); }
    void onParentChanged() override { note("onParentChanged"); }

    // Runs inside the named callback, after it is noted.
    std::function<void(const std::string& callback)> hook;
    // Callbacks not to write down (to keep a journal short).
    std::vector<std::string> ignore;

private:
    void note(const std::string& callback)
    {
        if (std::find(ignore.begin(), ignore.end(), callback) == ignore.end())
            journal.push_back(label + "." + callback);
        if (hook)
            hook(callback);
    }

    Journal& journal;
    std::string label;
};

// Journal entries that belong to one callback, in order.
inline Journal only(const Journal& journal, const std::string& callback)
{
    Journal out;
    for (auto& e : journal)
        if (e.size() > callback.size()
            && e.compare(e.size() - callback.size(), callback.size(), callback) == 0
            && e[e.size() - callback.size() - 1] == '.')
            out.push_back(e);
    return out;
}

} // namespace enginetest
