// Writer and reader of the project element.
#include "documents/template_.h"

#include "documents/ProjectActionBlocks.h"
#include "documents/base/XmlHelpers.h"
#include "engine/Log.h"

#include <vector>

namespace networkLayer {

using documents::addValue;

namespace {

// Depth of the deepest element below `root` (its children are at depth 1), walked without
// recursion and cut short once it passes `limit`.
std::size_t elementDepth(const pugi::xml_node& root, std::size_t limit)
{
    // `depth` holds how many levels below `root` the parent of `node` lies, so an element found at
    // `depth` 0 counts as 1. For a `template` holding an `actionBlock` that holds one action
    // element, the block gives `here` 1, the action gives 2, and 2 is returned.
    std::size_t deepest = 0;
    std::size_t depth = 0;
    pugi::xml_node node = root.first_child();
    // An element without children leaves `node` empty at once, so the loop is not entered and the
    // result is 0.
    while (node && node != root) {
        if (node.type() == pugi::node_element) {
            std::size_t here = depth + 1;
            if (here > deepest) {
                deepest = here;
                // Passing the limit ends the walk, so the result then means "deeper than the
                // limit" and not the real depth: with a limit of 10,016 it is 10,017 however much
                // deeper the tree goes.
                if (deepest > limit)
                    return deepest;
            }
            // A text child is entered as well and raises `depth`, but it is not an element and so
            // leaves `deepest` alone; the climb below takes the level off again.
            if (node.first_child()) {
                ++depth;
                node = node.first_child();
                continue;
            }
        }
        // Climbs until a node has an unvisited sibling, undoing one `++depth` for each level left.
        // The last climb onto `root` takes one more off than was added, which has no effect
        // because `depth` is not read again after the break.
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node == root)
            break;
        node = node.next_sibling();
    }
    return deepest;
}

// Returns false in one case, a readable item that would pass the limit, and the caller must then
// give up the whole project. An item its reader refused is counted in `skipped` and gives true, so
// reading goes on with the next child.
template <class T>
bool appendBounded(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> item, std::int32_t& skipped,
    std::size_t limit, const char* what)
{
    // Tested ahead of the limit, so a refused child after a full list is counted as skipped and
    // does not cause the project to be refused.
    if (!item) {
        ++skipped;
        return true;
    }
    // Checked before the push, so a list may hold exactly `limit` items: with 50,000 controls the
    // project is read, and the 50,001st readable one refuses it.
    if (list.size() >= limit) {
        engine::logError(std::string("template: more than ")
            + documents::formatInt(static_cast<std::int32_t>(limit)) + " " + what
            + "; the project is not read");
        return false;
    }
    list.push_back(std::move(item));
    return true;
}

// A child record appended to the project element, on either target.
template <class Record> void appendRecord(const Record& r, pugi::xml_node& parent)
{
    r.AppendToXmlNode(parent);
}

// Overload resolution on the parent's type picks between this and the tree form, which lets
// writeContent hold the one list of names and the one order that both outputs use.
template <class Record> void appendRecord(const Record& r, documents::XmlTextWriter& parent)
{
    r.AppendToXmlText(parent);
}

// The 29 attributes, then the controls, action blocks, tag descriptions and screens in list
// order, null entries left out. Action blocks go through `appendBlock`: their writer only
// builds trees.
template <class Element, class AppendBlock>
void writeContent(const template_& p, Element& element, AppendBlock appendBlock)
{
    // Attributes belong inside the start tag, so all of them must be written before the first
    // child when the target is text. Each name must match the string compared in FromXml, or the
    // value is lost when a saved project is read back.
    addValue(element, "ID", p.ID);
    addValue(element, "type", p.type);
    addValue(element, "readOnly", p.readOnly);
    addValue(element, "name", p.name);
    addValue(element, "gameName", p.gameName);
    addValue(element, "description", p.description);
    addValue(element, "resolution", p.resolution);
    addValue(element, "gridOn", p.gridOn);
    addValue(element, "screenRatio", p.screenRatio);
    addValue(element, "orientationDropDownValue", p.orientationDropDownValue);
    addValue(element, "gridStep", p.gridStep);
    addValue(element, "editCustomButton", p.editCustomButton);
    addValue(element, "editFontName", p.editFontName);
    addValue(element, "editButtonText", p.editButtonText);
    addValue(element, "editButtonFontSize", p.editButtonFontSize);
    addValue(element, "editButtonFontStyle", p.editButtonFontStyle);
    addValue(element, "editButtonFontAutoresize", p.editButtonFontAutoresize);
    addValue(element, "editButtonBackgroundColor", p.editButtonBackgroundColor);
    addValue(element, "editButtonFontColor", p.editButtonFontColor);
    addValue(element, "editButtonTexture", p.editButtonTexture);
    addValue(element, "ShowTopBarCustomButton", p.ShowTopBarCustomButton);
    addValue(element, "ShowTopBarFontName", p.ShowTopBarFontName);
    addValue(element, "ShowTopBarText", p.ShowTopBarText);
    addValue(element, "ShowTopBarButtonFontSize", p.ShowTopBarButtonFontSize);
    addValue(element, "ShowTopBarButtonFontStyle", p.ShowTopBarButtonFontStyle);
    addValue(element, "ShowTopBarButtonFontAutoresize", p.ShowTopBarButtonFontAutoresize);
    addValue(element, "ShowTopBarButtonBackgroundColor", p.ShowTopBarButtonBackgroundColor);
    addValue(element, "ShowTopBarButtonFontColor", p.ShowTopBarButtonFontColor);
    addValue(element, "ShowTopBarButtonTexture", p.ShowTopBarButtonTexture);

    // FromXml sorts children by element name, so reading does not depend on the order of the four
    // groups. The order inside each group does matter, because it becomes the order of the list.
    for (const auto& control : p.controlList) {
        if (control)
            appendRecord(*control, element);
    }
    for (const auto& block : p.actionBlockList) {
        if (block)
            appendBlock(*block);
    }
    for (const auto& tag : p.EMDescriptor) {
        if (tag)
            appendRecord(*tag, element);
    }
    for (const auto& screen : p.screenDataList) {
        if (screen)
            appendRecord(*screen, element);
    }
}

} // namespace

std::unique_ptr<pugi::xml_document> template_::ToXml() const
{
    auto document = documents::newDocument();
    // `root` is a light handle to a node the document owns, so filling it fills the document that
    // is returned.
    pugi::xml_node root = document->append_child("template");
    ToXmlNode(root);
    return document;
}

void template_::AppendToXmlNode(pugi::xml_node& parent) const
{
    pugi::xml_node element = parent.append_child("template");
    ToXmlNode(element);
}

void template_::ToXmlNode(pugi::xml_node& element) const
{
    // The lambda holds `element` by reference, which is enough because writeContent calls it
    // before returning. The blocks thus land in the same element as the other children, between
    // the controls and the tag descriptions.
    writeContent(
        *this, element, [&](const actionBlock& block) { projectActionBlocks::append(block, element); });
}

std::string template_::ToXmlText() const
{
    // A thread saves the same project again and again, so its last size is the best guess.
    static thread_local std::size_t lastSize = 0;
    // Starts from the last size plus an eighth to leave room for growth: after a text of 800,000
    // bytes the guess is 900,000. The first save on a thread passes 0. The size is shared by all
    // projects saved on that thread and affects the guess, not the text.
    documents::XmlTextWriter out(lastSize + lastSize / 8);
    out.declaration();
    AppendToXmlText(out);
    std::string text = out.take();
    lastSize = text.size();
    return text;
}

void template_::AppendToXmlText(documents::XmlTextWriter& out) const
{
    // One scratch tree serves all action blocks of this call, as their writer needs a document to
    // build in. It is local, so two saves running at once do not share it.
    pugi::xml_document scratch;
    documents::appendElement(out, "template", [&](documents::XmlTextWriter& element) {
        writeContent(*this, element,
            [&](const actionBlock& block) { projectActionBlocks::appendText(block, element, scratch); });
    });
}

std::unique_ptr<template_> template_::FromXml(const pugi::xml_document* document, ReadReport* report)
{
    if (!document)
        return nullptr;
    // A root of another name gives an empty node, which tests false and turns into a null result
    // below.
    pugi::xml_node root = documents::rootElement(*document, "template");
    return root ? FromXml(root, report) : nullptr;
}

// Checks run from whole to part: element name, nesting, attributes, then children. A refusal at
// any stage returns null, frees the partly filled record and leaves `report` untouched.
std::unique_ptr<template_> template_::FromXml(const pugi::xml_node& node, ReadReport* report)
{
    using documents::readDirect;
    using documents::readGuarded;
    using documents::readText;
    if (!documents::isElement(node, "template"))
        return nullptr;
    // Must stay ahead of the loop over the children, so that no child reader is handed a tree
    // nested deeper than kMaxDepth. A depth of exactly 10,016 still passes.
    if (elementDepth(node, kMaxDepth) > kMaxDepth) {
        engine::logError("template: the project nests elements deeper than "
            + documents::formatInt(static_cast<std::int32_t>(kMaxDepth))
            + " levels; the project is not read");
        return nullptr;
    }

    // Begins with the defaults of the class, and an attribute that is absent leaves its default in
    // place: without `gridStep` the step stays 5, without `ID` the ID stays -1.
    auto r = std::make_unique<template_>();
    // Attributes may come in any order. A name that matches no branch is passed over without a log
    // line, and since the record has no place for it, it is not in the next save.
    for (const pugi::xml_attribute& a : node.attributes()) {
        std::string_view n = a.name();
        if (n == "ID") {
            // The one attribute whose failure refuses the project.
            if (!readGuarded(a, r->ID)) {
                engine::logError("template: the ID \"" + documents::makeXmlSafe(a.value())
                    + "\" is not an integer; the project is not read");
                return nullptr;
            }
        } else if (n == "type") {
            // The result is dropped here and in the branches below, so an unreadable value in them
            // does not refuse the project.
            readGuarded(a, r->type);
        } else if (n == "readOnly") {
            readDirect(a, r->readOnly);
        } else if (n == "name") {
            readText(a, r->name);
        } else if (n == "gameName") {
            readText(a, r->gameName);
        } else if (n == "description") {
            readText(a, r->description);
        } else if (n == "resolution") {
            readGuarded(a, r->resolution);
        } else if (n == "gridOn") {
            readDirect(a, r->gridOn);
        } else if (n == "screenRatio") {
            readGuarded(a, r->screenRatio);
        } else if (n == "orientationDropDownValue") {
            readGuarded(a, r->orientationDropDownValue);
        } else if (n == "gridStep") {
            readGuarded(a, r->gridStep);
        } else if (n == "editCustomButton") {
            readDirect(a, r->editCustomButton);
        } else if (n == "editFontName") {
            readText(a, r->editFontName);
        } else if (n == "editButtonText") {
            readText(a, r->editButtonText);
        } else if (n == "editButtonFontSize") {
            readDirect(a, r->editButtonFontSize);
        } else if (n == "editButtonFontStyle") {
            readGuarded(a, r->editButtonFontStyle);
        } else if (n == "editButtonFontAutoresize") {
            readDirect(a, r->editButtonFontAutoresize);
        } else if (n == "editButtonBackgroundColor") {
            readGuarded(a, r->editButtonBackgroundColor);
        } else if (n == "editButtonFontColor") {
            readGuarded(a, r->editButtonFontColor);
        } else if (n == "editButtonTexture") {
            readText(a, r->editButtonTexture);
        } else if (n == "ShowTopBarCustomButton") {
            readDirect(a, r->ShowTopBarCustomButton);
        } else if (n == "ShowTopBarFontName") {
            readText(a, r->ShowTopBarFontName);
        } else if (n == "ShowTopBarText") {
            readText(a, r->ShowTopBarText);
        } else if (n == "ShowTopBarButtonFontSize") {
            readDirect(a, r->ShowTopBarButtonFontSize);
        } else if (n == "ShowTopBarButtonFontStyle") {
            readGuarded(a, r->ShowTopBarButtonFontStyle);
        } else if (n == "ShowTopBarButtonFontAutoresize") {
            readDirect(a, r->ShowTopBarButtonFontAutoresize);
        } else if (n == "ShowTopBarButtonBackgroundColor") {
            readGuarded(a, r->ShowTopBarButtonBackgroundColor);
        } else if (n == "ShowTopBarButtonFontColor") {
            readGuarded(a, r->ShowTopBarButtonFontColor);
        } else if (n == "ShowTopBarButtonTexture") {
            readText(a, r->ShowTopBarButtonTexture);
        }
    }

    // Counted locally and copied out at the end, so a caller does not see counts from a project
    // that was refused.
    ReadReport skipped;
    for (const pugi::xml_node& child : node.children()) {
        // Text and comments between the elements are not records and do not count as skipped.
        if (child.type() != pugi::node_element)
            continue;
        std::string_view n = child.name();
        // Stays true for an element name that no branch knows, so such a child is passed over
        // without being counted.
        bool withinBounds = true;
        if (n == "templateCtrl") {
            // The type is named explicitly because the reader returns a unique_ptr: deduction
            // would fail against shared_ptr, while a named type lets the pointer convert. A null
            // result converts to an empty shared_ptr, which appendBounded counts.
            withinBounds = appendBounded<templateCtrl>(r->controlList, templateCtrl::FromXml(child),
                skipped.skippedControls, kMaxControls, "controls");
        } else if (n == "actionBlock") {
            // Two kinds of failure come back: a block beyond its bounds refuses the project, while
            // a null block within them is merely counted as skipped.
            auto block = projectActionBlocks::read(child);
            if (block.beyondBounds) {
                engine::logError(
                    "template: an action block is too large or too deep; the project is not read");
                return nullptr;
            }
            withinBounds = appendBounded<actionBlock>(r->actionBlockList, std::move(block.block),
                skipped.skippedActionBlocks, kMaxActionBlocks, "action blocks");
        } else if (n == "EMAdditionnalInfos") {
            withinBounds
                = appendBounded<EMAdditionnalInfos>(r->EMDescriptor, EMAdditionnalInfos::FromXml(child),
                    skipped.skippedTagDescriptions, kMaxTagDescriptions, "tag descriptions");
        } else if (n == "screenData") {
            withinBounds = appendBounded<screenData>(r->screenDataList, screenData::FromXml(child),
                skipped.skippedScreens, kMaxScreens, "screens");
        }
        // appendBounded has already logged which limit was passed.
        if (!withinBounds)
            return nullptr;
    }
    if (skipped.skippedChildren() > 0) {
        engine::logWarning("template: " + documents::formatInt(skipped.skippedChildren())
            + " children of the project could not be read and were skipped");
    }
    // Replaces the caller's whole report, including when nothing was skipped, so a report object
    // can be reused between loads.
    if (report)
        *report = skipped;
    return r;
}

} // namespace networkLayer
