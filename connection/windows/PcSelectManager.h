// The server-choice window: one toggle row per server name when several servers answered.
#pragma once

#include "connection/IConnectionStarter.h"
#include "connection/IConnectionWindows.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

#include <string>
#include <vector>

class multiThreadManager;

namespace networkLayer {

// Lives on its own object; the window is made from PrefabManager's pcSelectWindow template
// when first needed. Rows come from the ToggleSelector template, under pcSelectPanel, whose
// toggle group keeps at most one on. Main thread only.
class PcSelectManager : public engine::Component, public IServerChoiceWindow {
public:
    engine::Handle<engine::SceneObject> pcSelectWindow;
    engine::Handle<engine::SceneObject> pcSelectPanel;
    // "netWorkLayerGO" and "MultiThreadManagerGO" when not set.
    engine::Handle<engine::SceneObject> networkManager;
    engine::Handle<engine::SceneObject> MTManager;
    engine::Handle<engine::Component> NL;
    engine::Handle<multiThreadManager> MTM;

    // Finds NL and MTM, each only while not yet found.
    void awakeJob();
    // Shows the window on top and removes every row.
    void activateWindow() override;
    void deactiveWindow() override;
    void Clear();
    // One frame later: drops the rows whose name is not in pcList, then appends a row for
    // each name of pcList that has none, in list order.
    void AddPcList(std::vector<std::string> pcList) override;
    // Hands the name of the first row that is on to selectComputer; nothing when none is.
    void ReturnselectedPC();

    bool isOpen() const override;
    // The names of the rows, in child order, leaving out rows that are being removed.
    std::vector<std::string> rowNames() const;

    void start() override;

private:
    bool ensureWindow();
    void fillList(const std::vector<std::string>& pcList);
    engine::Routine fillListNextFrame(std::vector<std::string> pcList);
};

} // namespace networkLayer
