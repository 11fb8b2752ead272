// The large project the benchmarks share: 500 controls of mixed types, 500 action blocks and six screens
// (about 1.6 MB as text).
#pragma once

#include "actions/model/actionBlock.h"
#include "documents/template_.h"

#include <pugixml.hpp>
#include <string>

namespace benchProject {

// Builds equal input on each call, so figures from different benchmarks can be compared.
// makeProject numbers its controls 0 to 499 and gives control i the block that makeBlock(i) parses
// from XML; that shared number links the two lists. Types, positions and textures vary by
// remainders with different periods, so no random source is needed.
inline std::shared_ptr<networkLayer::actionBlock> makeBlock(std::int32_t id)
{
    std::string xml = "<actionBlock ID='" + std::to_string(id)
        + "'><actionNode trigger='1' minValue1='0.25' maxValue1='0.75'><action type='1' targetID='"
        + std::to_string(id) + ";' jctrlMode='1' joyid1='1' jbutton='" + std::to_string(id % 128)
        + "'/><actionNode trigger='2' waitTicks='5'><action type='5' EMTag1='tag" + std::to_string(id)
        + "' valueLiteral1='0.3333333'/></actionNode></actionNode><actionNode trigger='3'>"
          "<action type='2' key='65' modifier1='16'/></actionNode></actionBlock>";
    pugi::xml_document document;
    document.load_string(xml.c_str());
    return networkLayer::actionBlock::FromXml(document.document_element());
}

inline networkLayer::template_ makeProject()
{
    using namespace networkLayer;
    template_ p;
    p.ID = 1;
    p.name = "Benchmark";
    p.gameName = "Game";
    for (std::int32_t i = 0; i < 500; ++i) {
        auto c = std::make_shared<templateCtrl>();
        c->ID = i;
        // Uses the type values 1 to 19 in turn: control 18 gets 19 and control 19 starts again at
        // 1.
        c->type = static_cast<ctrlType>(1 + i % 19);
        c->name = "control " + std::to_string(i);
        c->text = "Label " + std::to_string(i);
        c->screen = 1 + i % 6;
        // The periods 100 and 70 differ, so x and y drift apart: control 170 sits at 0.70, 0.39.
        c->anchMin = { 0.01f * (i % 100), 0.013f * (i % 70) };
        c->anchMax = { c->anchMin.x + 0.1f, c->anchMin.y + 0.05f };
        c->backgroundColor = { 0.2f, 0.4f, 0.6f, 1 };
        // One third has no finite decimal form, so the writer must handle a long fraction as well
        // as short ones.
        c->fontColor = { 1.0f / 3.0f, 0.5f, 0.25f, 1 };
        c->actionBlockID = i;
        c->textures[texturetype::BACKGROUND] = textureData("bg" + std::to_string(i % 17), false);
        c->textures[texturetype::HANDLE_1] = textureData("knob", true);
        p.controlList.push_back(c);
        p.actionBlockList.push_back(makeBlock(i));
    }
    for (std::int32_t n = 1; n <= 6; ++n)
        p.screenDataList.push_back(screenData::GetDefaultScreen(n));
    return p;
}

} // namespace benchProject
