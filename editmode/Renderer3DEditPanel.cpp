// The 3D model section: filling it from the widget, its number fields, colours, and the model rows.
#include "editmode/Renderer3DEditPanel.h"

#include "controls/Edit.h"
#include "controls/MeshHolderScript.h"
#include "controls/MeshRendererQEV.h"
#include "editmode/CultureFloat.h"
#include "editmode/EditTextPanel.h"
#include "editmode/MeshHolderEditParam.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"
#include "project/templateGlobalManager.h"

// Fills the 3D model section from the selected control's MeshRendererQEV and writes edits back to
// that widget. Init finds the widget, copies its values into the fields and makes one row per
// MeshHolderScript in its model list, keeping the widget in editedMeshrenderer and the list in
// MHLTR. The edit handlers work through those handles, so Init has to run again when another
// control is selected. Number handlers share readFloat, and the colour handlers pass a swatch and
// its target to the property window.
void Renderer3DEditPanel::start()
{
    findManagers();
}

void Renderer3DEditPanel::findManagers()
{
    // Looked up only while the handle is empty, so calling this often costs little, and a manager
    // that appears after start is still found by a later call.
    if (!TGM.get())
        if (engine::SceneObject* go = scene().find("templateGlobalManagerGO"))
            TGM = engine::Handle<templateGlobalManager>(go->getComponent<templateGlobalManager>());
    if (!RM.get())
        if (engine::SceneObject* go = scene().find("ResourcesManagerGO"))
            RM = engine::Handle<ResourcesManager>(go->getComponent<ResourcesManager>());
}

void Renderer3DEditPanel::Init(networkLayer::ctrlType)
{
    Init();
}

void Renderer3DEditPanel::Init()
{
    findManagers();
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    MeshRendererQEV* widget = selected ? selected->getComponent<MeshRendererQEV>() : nullptr;
    // The selected object itself is asked first; its descendants are searched only when it has no
    // such component.
    if (!widget && selected)
        widget = selected->getComponentInChildren<MeshRendererQEV>(true);
    editedMeshrenderer = engine::Handle<MeshRendererQEV>(widget);
    // The old rows go before the widget is tested, so a control without one does not keep showing
    // the previous control's models. They are destroyed at once, so none of them stands beside the
    // new rows.
    for (engine::Handle<engine::SceneObject>& row : MHEPTBD)
        if (engine::SceneObject* o = row.get())
            o->destroyImmediate();
    MHEPTBD.clear();
    // Shrinks the section to its base height now, because the returns below would skip the call at
    // the end.
    fitHeight();
    if (!widget) {
        engine::logWarning("The 3D model section found no model widget on the selected control");
        return;
    }
    // Filling the section is not an edit: here and for the numbers the values are set without
    // notifying, so no change handler writes them back.
    if (engine::ui::Toggle* t = animationTB.get())
        t->setIsOnWithoutNotify(widget->animationOn);
    // Pairs each field with the widget's value for it. A new number needs an entry here and a
    // handler that calls readFloat with the same pair.
    const std::pair<const engine::Handle<engine::ui::InputField>*, float> numbers[]
        = { { &animationDelay, widget->animationDelay }, { &rotationX, widget->rotationSpeedX },
              { &rotationY, widget->rotationSpeedY }, { &rotationZ, widget->rotationSpeedZ },
              { &dragForce, widget->dragForce }, { &dragRotationSpeed, widget->dragRotationSpeed } };
    for (const auto& [field, value] : numbers)
        if (engine::ui::InputField* f = field->get())
            f->setTextWithoutNotify(editmode::writeCultureFloat(value));
    if (engine::ui::Image* b = LightColorButtonImage.get())
        if (engine::Light* light = widget->directionalLight.get())
            b->setColor(light->color);
    if (engine::ui::Image* b = BackgroundColorButtonImage.get())
        if (engine::ui::Image* background = widget->imageBackground.get())
            b->setColor(background->color());

    MHLTR = widget->meshHolderListRT;
    engine::RectTransform* list = MHLTR.get();
    if (!list)
        return;
    for (MeshHolderScript* model : list->object()->getComponentsInChildren<MeshHolderScript>(true))
        makeRow(*model->object());
    fitHeight();
}

void Renderer3DEditPanel::fitHeight()
{
    // A row height of zero or less leaves the section's height as it is.
    if (rowHeight <= 0)
        return;
    // Only the height changes. With a base height of 200, a row height of 50 and three rows it
    // becomes 350.
    if (engine::RectTransform* rt = object()->rectTransform())
        rt->setSizeDelta(
            { rt->sizeDelta().x, sectionBaseHeight + rowHeight * static_cast<float>(MHEPTBD.size()) });
}

MeshHolderEditParam* Renderer3DEditPanel::makeRow(engine::SceneObject& model)
{
    engine::SceneObject* parent = MeshRendererEditMenu.get();
    if (!MeshHolderEditMenu || !parent)
        return nullptr;
    engine::SceneObject* row = MeshHolderEditMenu.instantiate(scene());
    if (!row)
        return nullptr;
    row->setParent(parent, false);
    // Recorded before the component is looked for, so a row without one still counts in the height
    // and is destroyed by the next Init.
    MHEPTBD.push_back(row->handle());
    auto* param = row->getComponent<MeshHolderEditParam>();
    if (!param)
        return nullptr;
    auto* holder = model.getComponent<MeshHolderScript>();
    param->meshHolder = engine::Handle<MeshHolderScript>(holder);
    // A model without a MeshHolderScript still gets its row, with the three mesh handles left as
    // the template has them.
    if (holder) {
        param->meshHolderFilter = holder->meshHolderFilter;
        param->meshHolderCollider = holder->meshHolderCollider;
        param->meshHolderRenderer = holder->meshHolderRenderer;
    }
    // One field shows the scale, and it is taken from z: a model scaled (1, 1, 2) shows 2.
    if (engine::ui::InputField* f = param->scaleMeshIF.get())
        f->setTextWithoutNotify(editmode::writeCultureFloat(model.transform().localScale().z));
    if (engine::ui::Text* title = param->meshHolderParamTitle.get()) {
        // Without a filter or a mesh the title is cleared, so the template's own text does not
        // show.
        const engine::MeshFilter* filter = param->meshHolderFilter.get();
        title->setText(filter && filter->mesh ? filter->mesh->name() : std::string());
    }
    param->initialised = true;
    param->mesRendererScript = editedMeshrenderer;
    return param;
}

void Renderer3DEditPanel::Add3DModel()
{
    findManagers();
    templateGlobalManager* tgm = TGM.get();
    engine::RectTransform* list = MHLTR.get();
    if (!tgm || !list)
        return;
    // The child count is taken before the new model joins the list, so with two children there the
    // call gets 2.
    engine::SceneObject* model = tgm->addMeshHolder(list->object(), list->object()->childCount());
    if (!model)
        return;
    // Adds a row for the new model alone; the existing rows, and whatever is typed in them, stay.
    // The height is fitted afterwards because it depends on the number of rows.
    makeRow(*model);
    fitHeight();
}

void Renderer3DEditPanel::AminationToggle()
{
    if (MeshRendererQEV* w = editedMeshrenderer.get())
        if (engine::ui::Toggle* t = animationTB.get())
            w->animationOn = t->isOn();
}

void Renderer3DEditPanel::readFloat(
    const engine::Handle<engine::ui::InputField>& field, float MeshRendererQEV::*value)
{
    MeshRendererQEV* w = editedMeshrenderer.get();
    engine::ui::InputField* f = field.get();
    if (!w || !f)
        return;
    // Text that does not read as a number gives no value, and the widget then keeps its old one.
    // The member pointer says which number to set, which lets six handlers share this method.
    if (const std::optional<float> v = editmode::readCultureFloat(f->text()))
        w->*value = *v;
}

void Renderer3DEditPanel::AnimationDelay()
{
    readFloat(animationDelay, &MeshRendererQEV::animationDelay);
}
void Renderer3DEditPanel::AmimationRotationSpeedX()
{
    readFloat(rotationX, &MeshRendererQEV::rotationSpeedX);
}
void Renderer3DEditPanel::AmimationRotationSpeedY()
{
    readFloat(rotationY, &MeshRendererQEV::rotationSpeedY);
}
void Renderer3DEditPanel::AmimationRotationSpeedZ()
{
    readFloat(rotationZ, &MeshRendererQEV::rotationSpeedZ);
}
void Renderer3DEditPanel::AnimationDragForce()
{
    readFloat(dragForce, &MeshRendererQEV::dragForce);
}
void Renderer3DEditPanel::AnimationDragSpeed()
{
    readFloat(dragRotationSpeed, &MeshRendererQEV::dragRotationSpeed);
}

void Renderer3DEditPanel::SetBackgroundColor()
{
    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    MeshRendererQEV* w = editedMeshrenderer.get();
    // The swatch comes first and the image it stands for second; the window carries out the colour
    // change from there.
    if (window && w)
        window->SetImageColor(BackgroundColorButtonImage.get(), w->imageBackground.get());
}

void Renderer3DEditPanel::ImageSwapBackground()
{
    findManagers();
    MeshRendererQEV* w = editedMeshrenderer.get();
    ResourcesManager* rm = RM.get();
    templateGlobalManager* tgm = TGM.get();
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    // All four are needed: the selected control gives the data for the resource window, and the
    // widget gives the image whose picture is to be swapped.
    if (!w || !rm || !tgm || !selected)
        return;
    rm->activateWindow(tgm->getControlData(selected), networkLayer::texturetype::BACKGROUND,
        w->imageBackground.get(), selected);
}

void Renderer3DEditPanel::SetLightingColor()
{
    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    MeshRendererQEV* w = editedMeshrenderer.get();
    // Works like SetBackgroundColor, but the target is the widget's directional light, so it takes
    // the window's call for lights.
    if (window && w)
        window->SetLightColor(LightColorButtonImage.get(), w->directionalLight.get());
}
