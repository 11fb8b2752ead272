// Shows and hides a two-axis slider's sliding panel in edit mode.
#include "controls/slider2DEditPanel.h"

#include "controls/Slider2D.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"

// Each public switch hands show one fixed combination of flags. show runs setUp first, so the
// panel's image is found on first use even if start has not run yet, and then switches whichever
// parts still exist.
void slider2DEditPanel::start()
{
    setUp();
}

void slider2DEditPanel::setUp()
{
    // The flag is set even when a part was not found, so a missing image or slider is not searched
    // for again.
    if (initialized)
        return;
    engine::SceneObject* panel = panelToEnable.get();
    engine::SceneObject* slider = sl2D.get();
    img = engine::Handle<engine::ui::Image>(panel ? panel->getComponent<engine::ui::Image>() : nullptr);
    sld = engine::Handle<Slider2D>(slider ? slider->getComponent<Slider2D>() : nullptr);
    initialized = true;
}

void slider2DEditPanel::show(bool panel, bool showButton, bool hideButton)
{
    setUp();
    if (engine::SceneObject* o = panelToEnable.get())
        o->setActive(panel);
    if (engine::ui::Image* i = img.get())
        i->setEnabled(panel);
    if (engine::SceneObject* o = showPanelBtn.get())
        o->setActive(showButton);
    if (engine::SceneObject* o = hidePanelBtn.get())
        o->setActive(hideButton);
}

void slider2DEditPanel::enable()
{
    show(true, false, true);
}
void slider2DEditPanel::disable()
{
    show(false, true, false);
}
void slider2DEditPanel::hideAll()
{
    show(false, false, false);
}
