// Desktop editor layout handlers.
#include "shell/PCEditorUIManager.h"

#include "documents/base/ValueForms.h"
#include "engine/Rounding.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "shell/HardwareManager.h"
#include "shell/InputParsing.h"
#include "shell/ProjectScreens.h"
#include "shell/menuButtonScript.h"

#include <cmath>

namespace shell {

namespace {

// Keeps the desktop editor's scene viewer in step with the orientation, resolution and ratio
// widgets, and switches the layout between editing and running. Ratios are typed and chosen in
// landscape form, while the viewer's fitter holds the inverse in portrait, so the handlers convert
// between the two. A ratio is checked to be finite and above zero before it or its inverse reaches
// the fitter. Widgets that are not set are skipped.
bool usableRatio(float r)
{
    return std::isfinite(r) && r > 0;
}

} // namespace

void PCEditorUIManager::awake()
{
    if (auto* base = PCEditorBase.get())
        base->destroy();
}

// A missing drop-down counts as landscape.
bool PCEditorUIManager::portrait() const
{
    return OrientationDropDown && OrientationDropDown->value() == 1;
}

// Answers in landscape form, like a typed ratio: a portrait viewer at 0.5 yields 2. An unusable
// ratio comes back unchanged, so the caller has to test it.
float PCEditorUIManager::currentRatio() const
{
    if (!aspectRatioEditorView)
        return 1.778f;
    const float r = aspectRatioEditorView->aspectRatio();
    // The viewer holds the inverse in portrait.
    return portrait() && usableRatio(r) ? 1 / r : r;
}

void PCEditorUIManager::layOutScreens()
{
    if (ProjectScreens* screens = ProjectScreens::instance)
        screens->updateScreens(screens->getCurrentScreenDataList());
}

// Flips whatever ratio the viewer holds, so it must run once per real change: a second run with
// the same choice would turn 0.5 back into 2.
void PCEditorUIManager::ScreenOrientationSelectionEPC()
{
    auto* fitter = aspectRatioEditorView.get();
    auto invert = [fitter] {
        if (fitter && usableRatio(fitter->aspectRatio()))
            fitter->setAspectRatio(1 / fitter->aspectRatio());
    };
    if (!portrait()) {
        invert();
        if (auto* hm = HMScript.get())
            hm->SetLandscapeOrientation(true);
    } else {
        if (auto* viewer = sceneViewer.get())
            viewer->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 2048);
        invert();
        if (auto* hm = HMScript.get())
            hm->SetPortraitOrientation(true);
    }
    layOutScreens();
}

void PCEditorUIManager::ResoultionEditorPCChange()
{
    silentUpdateRatioField = true;
    float ratio = 1.778f;
    const int32_t choice = ResolutionDropDown ? ResolutionDropDown->value() : 0;
    if (choice == 0 || choice == 1) {
        ratio = choice == 0 ? 1.333f : 1.778f;
        if (ratioInputField)
            ratioInputField->setTextWithoutNotify(documents::formatFloat(ratio));
        // The flag is up, so this call skips reading the field, lowers the flag and lays out the
        // screens.
        RatioChanged();
    } else {
        const auto typed = ratioInputField ? parseFloat(ratioInputField->text()) : std::nullopt;
        // A custom ratio that is no positive number keeps the one in use.
        ratio = typed && usableRatio(*typed) ? *typed : currentRatio();
    }
    // Both branches leave a landscape ratio here. A kept portrait 0.5 arrives as 2 and becomes 0.5
    // again; a zero turns infinite and fails the next test.
    if (portrait())
        ratio = 1 / ratio;
    if (aspectRatioEditorView && usableRatio(ratio))
        aspectRatioEditorView->setAspectRatio(ratio);
    layOutScreens();
}

void PCEditorUIManager::RatioChanged()
{
    if (!silentUpdateRatioField) {
        const auto typed = ratioInputField ? parseFloat(ratioInputField->text()) : std::nullopt;
        if (typed && usableRatio(*typed)) {
            float ratio = *typed;
            // Matches presets in whole thousandths: 1.7784 gives 1778 and picks entry 1, while 1.6
            // gives 1600 and picks entry 2. The viewer still gets the typed ratio.
            const int R = engine::roundHalfEvenToInt(static_cast<double>(ratio) * 1000);
            if (ResolutionDropDown)
                ResolutionDropDown->setValue(R == 1333 ? 0 : R == 1778 ? 1 : 2);
            if (portrait())
                ratio = 1 / ratio;
            if (aspectRatioEditorView)
                aspectRatioEditorView->setAspectRatio(ratio);
        }
    }
    silentUpdateRatioField = false;
    layOutScreens();
}

// A missing toggle counts as stopped. What running changes, stopping has to put back; the panels'
// widths come from the two stored minimum widths.
void PCEditorUIManager::RunStopProject()
{
    const bool run = runStopToggle && runStopToggle->isOn();
    menuButtonScript* menu = menuButtonScript::menuButtonScriptPointer.get();
    if (run) {
        if (auto* s = scrollRect.get())
            s->horizontal = s->vertical = false;
        if (leftPanel)
            leftPanel->setActive(false);
        if (leftPanelLayoutElement)
            leftPanelLayoutElement->setMinWidth(0);
        if (rightPanelLayoutElement)
            rightPanelLayoutElement->setMinWidth(0);
        if (menu)
            menu->forceEditModeOff();
        if (aspectRatioEditorView)
            aspectRatioEditorView->setAspectMode(engine::ui::AspectMode::FitInParent);
    } else {
        if (auto* s = scrollRect.get())
            s->horizontal = s->vertical = true;
        if (leftPanel)
            leftPanel->setActive(true);
        if (leftPanelLayoutElement)
            leftPanelLayoutElement->setMinWidth(leftPanelLayoutElementMinWidth);
        if (rightPanelLayoutElement)
            rightPanelLayoutElement->setMinWidth(rightPanelLayoutElementMinWidth);
        if (ParamEditWindow)
            ParamEditWindow->setActive(true);
        if (menu)
            menu->forceEditModeOn();
        if (aspectRatioEditorView)
            aspectRatioEditorView->setAspectMode(engine::ui::AspectMode::WidthControlsHeight);
        if (auto* viewer = sceneViewer.get()) {
            // Zero offsets put the viewer's edges exactly on its anchors.
            viewer->setOffsetMin(glm::vec2(0));
            viewer->setOffsetMax(glm::vec2(0));
        }
    }
}

} // namespace shell
