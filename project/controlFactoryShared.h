// What the control factory's operations share: finding a control's parts by name, the texture-slot
// rule, labels, and the record fields every type fills. Included by the factory's sources only.
#pragma once

#include "controls/DragSetAsNewParent.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "project/controlImageTable.h"
#include "project/controlTypeTable.h"
#include "project/recordNumbers.h"
#include "project/templateGlobalManager.h"
#include "shell/PrefabManager.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace project::factoryParts {

using networkLayer::ctrlType;
using networkLayer::templateCtrl;
using networkLayer::texturetype;
using Color = documents::Color;

inline glm::vec4 toVec(Color c)
{
    return { c.r, c.g, c.b, c.a };
}
inline Color toColor(glm::vec4 v)
{
    return { v.r, v.g, v.b, v.a };
}

// The components of type T on objects of that name in o's tree, o included, in pre-order. The
// name is compared before any cast: a control's tree holds many components and few named parts.
template <class T> void collectNamed(engine::SceneObject* o, std::string_view name, std::vector<T*>& out)
{
    if (o->name() == name)
        for (auto* t : o->getComponents<T>())
            out.push_back(t);
    for (int i = 0; i < o->childCount(); ++i)
        collectNamed(o->child(i), name, out);
}

// Every image of the control's tree on an object of that name, inactive ones included.
inline std::vector<engine::ui::Image*> imagesNamed(engine::SceneObject* GO, std::string_view name)
{
    std::vector<engine::ui::Image*> out;
    collectNamed(GO, name, out);
    return out;
}

inline std::vector<engine::ui::Text*> textsNamed(engine::SceneObject* GO, std::string_view name)
{
    std::vector<engine::ui::Text*> out;
    collectNamed(GO, name, out);
    return out;
}

// Read-back takes the last part of a name; a template without the part is its own fault.
template <class T>
inline T* lastOf(const std::vector<T*>& parts, engine::SceneObject* GO, std::string_view name)
{
    if (parts.empty()) {
        engine::logError("Object " + GO->name() + " has no part named " + std::string(name));
        return nullptr;
    }
    return parts.back();
}

inline void readTextFields(const engine::ui::Text* t, templateCtrl::Text& text, templateCtrl::Text& fontName,
    Color& color, networkLayer::FontStyle& style, std::int32_t& size, bool& autoresize)
{
    if (!t)
        return;
    text = t->text();
    fontName = t->font();
    color = toColor(t->color());
    style = static_cast<networkLayer::FontStyle>(static_cast<std::int32_t>(t->fontStyle()));
    size = t->fontSize();
    autoresize = t->resizeTextForBestFit();
}

inline engine::ui::Image* imageOf(engine::SceneObject* o)
{
    return o ? o->getComponent<engine::ui::Image>() : nullptr;
}

inline const networkLayer::textureData* slot(const templateCtrl& ctrl, texturetype type)
{
    auto it = ctrl.textures.find(type);
    return it == ctrl.textures.end() ? nullptr : &it->second;
}

} // namespace project::factoryParts

using namespace project::factoryParts;
using project::setIfFinite;

// What every type shares, kept out of the manager's header.
struct templateGlobalManager::FactoryShared {
    templateGlobalManager& m;

    engine::SceneObject* create(ctrlType type, const CtrlPtr& ctrl, bool isTemplate)
    {
        const project::controlTypeOps* ops = project::controlTypeTable::find(type);
        shell::PrefabManager* prefabs = m.prefabs();
        const shell::ObjectTemplate* objectTemplate
            = ops && prefabs ? &(prefabs->*(ops->objectTemplate)) : nullptr;
        if (!objectTemplate || !*objectTemplate) {
            engine::logError(
                "No object template for control type " + std::to_string(static_cast<std::int32_t>(type)));
            return nullptr;
        }
        engine::SceneObject* GO = objectTemplate->instantiate(m.scene());
        m.setTemplate(GO, isTemplate);
        if (type == ctrlType::SLIDER_2D || type == ctrlType::PANEL)
            if (auto* d = GO->getComponentInChildren<DragSetAsNewParent>(true))
                d->setNewParentAllowed = !isTemplate;
        m.setEditScriptData(GO, ctrl);
        if (type == ctrlType::PANEL && isTemplate)
            m.panelCTRLTemplate = GO;
        return GO;
    }

    void layout(engine::SceneObject* GO, const templateCtrl& ctrl)
    {
        if (auto* rt = GO->rectTransform()) {
            glm::vec2 min = rt->anchorMin();
            glm::vec2 max = rt->anchorMax();
            if (project::finiteSetting(ctrl.anchMin.x, ctrl.anchMin.y, ctrl, "anchMin"))
                min = { ctrl.anchMin.x, ctrl.anchMin.y };
            if (project::finiteSetting(ctrl.anchMax.x, ctrl.anchMax.y, ctrl, "anchMax"))
                max = { ctrl.anchMax.x, ctrl.anchMax.y };
            rt->setAnchors(min, max);
        }
        GO->transform().setRotation(
            glm::quat(ctrl.rotation.w, ctrl.rotation.x, ctrl.rotation.y, ctrl.rotation.z));
    }

    void image(engine::ui::Image* img, Color color, const templateCtrl& ctrl, texturetype type)
    {
        if (!img)
            return;
        img->setColor(toVec(color));
        if (const auto* td = slot(ctrl, type))
            m.setCorrectSpriteForResource(*td, *img);
    }

    void images(engine::SceneObject* GO, std::string_view name, Color color, const templateCtrl& ctrl,
        texturetype type)
    {
        const auto found = imagesNamed(GO, name);
        if (found.empty())
            engine::logError("Object " + GO->name() + " has no image named " + std::string(name));
        for (auto* img : found)
            image(img, color, ctrl, type);
    }

    // Every image of a named part of the type's image table takes the record's colour, then the
    // slot; a part the template must have is logged when missing.
    void part(engine::SceneObject* GO, const project::controlImagePart& p, const templateCtrl& ctrl)
    {
        const auto found = project::imagesOfPart(GO, p);
        if (found.empty() && !p.optional)
            engine::logError(
                "Object " + GO->name() + " has no image named " + std::string(p.name ? p.name : ""));
        for (auto* img : found)
            image(img, ctrl.*(p.color), ctrl, p.slot);
    }

    // The named parts of a type, in the table's order.
    void namedParts(engine::SceneObject* GO, ctrlType type, const templateCtrl& ctrl)
    {
        for (const project::controlImagePart* p : project::controlImageTable::partsOf(type))
            if (p->name && p->color)
                part(GO, *p, ctrl);
    }

    // A save reads a part's colour from its last image; a missing part keeps the record's value.
    static void readPart(
        engine::SceneObject* GO, const project::controlImagePart& p, templateCtrl& out, bool logMissing)
    {
        const auto found = project::imagesOfPart(GO, p);
        if (found.empty()) {
            if (logMissing)
                engine::logError(
                    "Object " + GO->name() + " has no part named " + std::string(p.name ? p.name : ""));
            return;
        }
        out.*(p.color) = toColor(found.back()->color());
    }

    static void readNamedParts(engine::SceneObject* GO, ctrlType type, templateCtrl& out)
    {
        for (const project::controlImagePart* p : project::controlImageTable::partsOf(type))
            if (p->name && p->color)
                readPart(GO, *p, out, !p->optional);
    }

    static const project::controlImagePart& row(ctrlType type, texturetype slot)
    {
        return *project::controlImageTable::find(type, slot);
    }

    // The pressed image of a button, the check mark of a toggle: their own slot, else the
    // background's.
    void imageWithFallback(engine::ui::Image* img, Color color, const templateCtrl& ctrl)
    {
        image(img, color, ctrl,
            slot(ctrl, texturetype::FOREGROUND) ? texturetype::FOREGROUND : texturetype::BACKGROUND);
    }

    // Texts and images: only a resource the registry holds changes the picture.
    void imageByTextRule(engine::ui::Image* img, const templateCtrl& ctrl)
    {
        const auto* td = img ? slot(ctrl, texturetype::BACKGROUND) : nullptr;
        if (!td || !td->name)
            return;
        if (auto res = m.getSelectedResource(*td->name); res && res->sprite) {
            img->setSprite(res->sprite);
            img->setPreserveAspect(td->preserveAspect);
        }
    }

    void text(engine::ui::Text* t, const templateCtrl::Text& value, const templateCtrl::Text& fontName,
        Color color, networkLayer::FontStyle style, std::int32_t size, bool autoresize,
        bool setOverflow = true)
    {
        if (!t)
            return;
        t->setText(value.value_or(""));
        if (fontName)
            if (auto font = m.fontSelector(*fontName))
                t->setFont(*font);
        t->setColor(toVec(color));
        t->setFontStyle(static_cast<engine::ui::FontStyle>(static_cast<std::int32_t>(style)));
        t->setFontSize(size);
        t->setResizeTextForBestFit(autoresize);
        if (setOverflow)
            t->setVerticalOverflow(
                autoresize ? engine::ui::VerticalWrapMode::Truncate : engine::ui::VerticalWrapMode::Overflow);
    }

    void labels(engine::SceneObject* GO, const templateCtrl& c)
    {
        for (auto* t : textsNamed(GO, "Label"))
            text(t, c.text, c.fontName, c.fontColor, c.fontStyle, c.fontSize, c.autoresize);
        for (auto* t : textsNamed(GO, "LabelActive"))
            text(t, c.toggleActiveTextStr, c.toggleActiveFontName, c.toggleActiveFontColor,
                c.toggleActiveFontStyle, c.toggleActiveFontSize, c.toggleActiveAutoresize);
    }

    // The fields every getDataOf fills, before the type's own.
    std::shared_ptr<templateCtrl> common(
        const GOInfos& GOI, std::vector<std::int32_t>& actionBlockIDs, ctrlType type)
    {
        auto c = std::make_shared<templateCtrl>();
        engine::SceneObject* GO = GOI.GO.get();
        const templateCtrl& registered = *GOI.data;
        c->gameName = m.selectedGameName();
        if (GO->parent())
            c->childPos = GO->siblingIndex();
        c->actionBlockID = registered.actionBlockID;
        actionBlockIDs.push_back(registered.actionBlockID);
        c->templateRatio = registered.templateRatio;
        if (auto* rt = GO->rectTransform()) {
            c->anchMax = { rt->anchorMax().x, rt->anchorMax().y };
            c->anchMin = { rt->anchorMin().x, rt->anchorMin().y };
            // A rect without height would give an infinite or NaN ratio, which the save
            // would write: the registered ratio stays.
            const glm::vec2 size = rt->size();
            const float ratio = size.x / size.y;
            if (size.y > 0 && std::isfinite(ratio))
                c->templateRatio = ratio;
        }
        c->autoresizeChildren = registered.autoresizeChildren;
        c->lockRatio = registered.lockRatio;
        c->ID = registered.ID;
        c->subType = registered.subType;
        c->textures = registered.textures.Copy();
        const glm::quat q = GO->transform().rotation();
        c->rotation = { q.x, q.y, q.z, q.w };
        m.walkupUntilReachContainer(GO, *c);
        c->type = type;
        return c;
    }
};

namespace project {

// The switch's row: its positions' list, and whether an object is a switch's root.
engine::SceneObject* switchPositionListOf(engine::SceneObject* control);
bool isMultiSwitch(engine::SceneObject* object);

} // namespace project
