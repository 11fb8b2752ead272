// Test double of the widgets' clip lookups: clips filed by name by the test.
#pragma once

#include "controls/IClipResources.h"

#include <map>
#include <string>

class FakeClipResources : public IClipResources {
public:
    std::map<std::string, std::shared_ptr<engine::VideoClip>, std::less<>> videos;
    std::map<std::string, std::shared_ptr<WebPClip>, std::less<>> webps;

    std::shared_ptr<engine::VideoClip> videoClipNamed(std::string_view name) const override
    {
        auto it = videos.find(name);
        return it == videos.end() ? nullptr : it->second;
    }
    std::shared_ptr<WebPClip> webPClipNamed(std::string_view name) const override
    {
        auto it = webps.find(name);
        return it == webps.end() ? nullptr : it->second;
    }
};
