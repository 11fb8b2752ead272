// The panel control: its content, layout queries, the link to a toggle or model part, the drag bar.
#pragma once

#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ToggleGroup.h"

#include <cstdint>
#include <memory>

// A linked panel is shown and hidden by its toggle (or by the parts of its 3D model) like a
// page; a control inside the panel never hides it. After a load a panel whose link is not
// usable stays shown, so it can still be reached. The link connections drop when either
// end goes. The drag bar follows the top bar from update() in edit mode.
class PanelExtendedFunc : public engine::Component {
public:
    engine::Handle<engine::ui::ToggleGroup> toggleGroup;
    // Set in the object template: the panel's "ContentPanel" child and its drag bar.
    engine::Handle<engine::SceneObject> contentPanel;
    engine::Handle<engine::SceneObject> Dragpanel;
    engine::Handle<engine::ui::Image> backgroundImage;
    bool upperPosition { false };
    // The control this panel is linked to; -1 for none.
    std::int32_t linkedGOID { -1 };
    engine::Handle<engine::SceneObject> linkedGO;
    std::shared_ptr<networkLayer::templateCtrl> linkedCtrl;
    bool LoadedFromXml { true };
    // The bar the drag bar makes room for; until edit mode sets one, the screens' top bar.
    static inline engine::Handle<engine::SceneObject> topBar;

    void start() override;
    void update() override;

    bool autoLayoutActive() const;
    int childControlCount() const;
    bool getLayoutGroups(
        engine::ui::HorizontalLayoutGroup*& horizontal, engine::ui::VerticalLayoutGroup*& vertical) const;
    int getIndexOfChildControl(const engine::SceneObject* GO) const;
    void SetToggleGroupActive();
    void RegisterEventLinkedPanel();
    void ActivatePanelLinked(std::int32_t crtlID, bool showP);

private:
    bool linkInsidePanel() const;
    void onProjectLoaded(bool loaded);
    engine::ScopedConnection linkConnection;
    engine::ScopedConnection loadedConnection;
    bool linkValid { false };
};
