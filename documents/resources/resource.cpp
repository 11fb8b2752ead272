// Reading, writing and decoding of resource records.
#include "documents/resources/resource.h"

#include "documents/base/XmlHelpers.h"
#include "documents/resources/CtmReader.h"
#include "documents/resources/ImageDecoder.h"
#include "documents/resources/OBJLoader.h"
#include "documents/resources/VideoFile.h"
#include "engine/Log.h"

#include <mutex>

namespace networkLayer {

namespace {

// Turns a resource record into an XML element and back, then decodes its raw bytes into an object
// the game can show. Reading fills the plain fields and the bytes but decodes nothing; postProcess
// has to be called afterwards and picks a decoder by type. The image, mesh and WebP decoders
// release the bytes once they succeed, so a record written after that carries no data attribute,
// while a video keeps its bytes. The provider of the video folder is shared by the records and
// guarded by providerLock.
constexpr const char* elementName = "resource";

// Held while the provider is replaced and also while it runs. A provider must therefore not call
// setDataFolderProvider itself, because std::mutex is not recursive.
std::mutex providerLock;

// A received name as it may appear in one log line.
std::string printable(const std::optional<std::string>& text)
{
    std::string out = text.value_or("");
    if (out.size() > 200)
        out.resize(200);
    // The cast matters where char is signed: bytes from 0x80 up would be negative and compare
    // below 0x20. With it UTF-8 letters pass unchanged, while a newline (0x0A) becomes '?' and
    // cannot start a second log line.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}
resource::DataFolderProvider& provider()
{
    // Built on the first call, so code that runs early in start-up still finds a constructed
    // object. It starts as an empty function, which postProcess() tests for.
    static resource::DataFolderProvider instance;
    return instance;
}

} // namespace

std::unique_ptr<pugi::xml_document> resource::ToXml() const
{
    auto document = documents::newDocument();
    ToXmlNode(document->append_child(elementName));
    return document;
}

void resource::AppendToXmlNode(pugi::xml_node parent) const
{
    ToXmlNode(parent.append_child(elementName));
}

void resource::ToXmlNode(pugi::xml_node element) const
{
    documents::addValue(element, "type", type);
    documents::addValue(element, "readOnly", readOnly);
    documents::addValue(element, "name", name);
    documents::addValue(element, "gameName", gameName);
    documents::addValue(element, "description", description);
    // Presence is tested here, not length as in hasBytes(), so a present but empty vector is still
    // passed to addBase64.
    if (data)
        documents::addBase64(element, "data", *data);
    documents::addValue(element, "sliceLeft", sliceLeft);
    documents::addValue(element, "sliceTop", sliceTop);
    documents::addValue(element, "sliceRight", sliceRight);
    documents::addValue(element, "sliceBottom", sliceBottom);
    documents::addValue(element, "color", color);
}

std::unique_ptr<resource> resource::FromXml(const pugi::xml_document* document)
{
    if (!document)
        return nullptr;
    return FromXml(*document);
}

std::unique_ptr<resource> resource::FromXml(const pugi::xml_document& document)
{
    return FromXml(documents::rootElement(document, elementName));
}

std::unique_ptr<resource> resource::FromXml(const pugi::xml_node& node)
{
    if (!documents::isElement(node, elementName))
        return nullptr;
    auto record = std::make_unique<resource>();
    // Attributes are matched by name, so their order is free. Unknown ones are skipped, and a
    // missing one leaves the member's default in place.
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        const std::string_view key = attribute.name();
        if (key == "type") {
            documents::readGuarded(attribute, record->type);
        } else if (key == "readOnly") {
            documents::readDirect(attribute, record->readOnly);
        } else if (key == "name") {
            documents::readText(attribute, record->name);
        } else if (key == "gameName") {
            documents::readText(attribute, record->gameName);
        } else if (key == "description") {
            documents::readText(attribute, record->description);
        } else if (key == "data") {
            auto bytes = documents::decodeBase64(attribute.value());
            if (!bytes) {
                engine::logWarning("resource: data is not Base64; the record is dropped");
                return nullptr;
            }
            record->data = std::move(*bytes);
        } else if (key == "sliceLeft") {
            documents::readGuarded(attribute, record->sliceLeft);
        } else if (key == "sliceTop") {
            documents::readGuarded(attribute, record->sliceTop);
        } else if (key == "sliceRight") {
            documents::readGuarded(attribute, record->sliceRight);
        } else if (key == "sliceBottom") {
            documents::readGuarded(attribute, record->sliceBottom);
        } else if (key == "color") {
            documents::readGuarded(attribute, record->color);
        }
    }
    return record;
}

void resource::setDataFolderProvider(DataFolderProvider newProvider)
{
    std::lock_guard lock(providerLock);
    provider() = std::move(newProvider);
}

bool resource::postProcess()
{
    std::filesystem::path folder;
    if (type == resourceType::VIDEO_WEBM) {
        // The lock covers the call as well as the test, so the provider cannot be swapped while it
        // runs. It is released before the file is written, and a missing provider leaves the
        // folder empty, which writeVideo refuses.
        std::lock_guard lock(providerLock);
        if (provider())
            folder = provider()();
    }
    return postProcess(folder);
}

bool resource::postProcess(const std::filesystem::path& dataFolder)
{
    // A colour needs no bytes, so it has to leave before the hasBytes() test.
    if (type == resourceType::COLOR)
        return true;
    // Types without a decoder, such as SOUND_MP3, end here. A new decodable type has to be added
    // to both switches: missing here it never reaches its decoder, missing below it falls to the
    // default.
    switch (type) {
    case resourceType::IMAGE_PNG:
    case resourceType::IMAGE_JPG:
    case resourceType::MESH:
    case resourceType::MESH_CTM:
    case resourceType::MESH_TEXTURE:
    case resourceType::VIDEO_WEBM:
    case resourceType::WEBP:
        break;
    default:
        return false;
    }
    // The decoders dereference data without a test of their own and rely on this one. A second
    // call after a successful image, mesh or WebP decode also ends here with false, since the
    // bytes are gone.
    if (!hasBytes())
        return false;
    // The decoders report bad input by their results; anything else thrown (memory
    // exhaustion on a huge but allowed file) must not escape to the caller's loop either.
    try {
        switch (type) {
        case resourceType::IMAGE_PNG:
        case resourceType::IMAGE_JPG:
            return decodeImage();
        case resourceType::MESH:
            return decodeObj();
        case resourceType::MESH_CTM:
            return decodeCtm();
        case resourceType::MESH_TEXTURE:
            return decodeMeshTexture();
        case resourceType::VIDEO_WEBM:
            return writeVideo(dataFolder);
        case resourceType::WEBP:
            return decodeWebP();
        default:
            return false;
        }
    } catch (const std::exception& e) {
        fail(e.what());
    }
    return false;
}

void resource::fail(const std::string& why) const
{
    engine::logWarning("resource \"" + printable(name) + "\" (type "
        + std::to_string(static_cast<std::int32_t>(type)) + ") not decoded: " + why);
}

std::shared_ptr<engine::Texture2D> resource::loadTexture(int placeholderSize) const
{
    auto image = std::make_shared<engine::Texture2D>(placeholderSize, placeholderSize);
    std::string error;
    // Decoding goes into a fresh texture, so a failure leaves the record's own slots untouched.
    if (!resources::loadImage(*data, *image, &error)) {
        fail(error);
        return nullptr;
    }
    image->compress(false);
    image->setName(name.value_or(""));
    return image;
}

bool resource::decodeImage()
{
    auto image = loadTexture(4);
    if (!image)
        return false;
    data.reset();
    // The sprite's border order is left, bottom, right, top.
    auto made = engine::Sprite::create(image,
        { static_cast<float>(sliceLeft), static_cast<float>(sliceBottom), static_cast<float>(sliceRight),
            static_cast<float>(sliceTop) });
    made->setName(name.value_or(""));
    sprite = std::move(made);
    return true;
}

bool resource::decodeObj()
{
    std::shared_ptr<engine::Mesh> mesh;
    // A format error is handled here; other standard exceptions travel on to the handler in
    // postProcess.
    try {
        mesh = OBJLoader::LoadOBJFile(*data);
    } catch (const OBJLoader::FormatError& e) {
        fail(e.what());
        return false;
    }
    mesh->setName(name.value_or(""));
    holderMesh = std::move(mesh);
    data.reset();
    return true;
}

bool resource::decodeCtm()
{
    std::string error;
    auto decoded = resources::loadCtm(*data, &error);
    // A null mesh is the sign of failure; the error text is read in that case alone.
    if (!decoded.mesh) {
        fail(error);
        return false;
    }
    engine::logInfo("resource \"" + printable(name) + "\": " + std::to_string(decoded.uvMapCount)
        + " texture coordinate sets");
    decoded.mesh->setName(name.value_or(""));
    holderMesh = std::move(decoded.mesh);
    data.reset();
    return true;
}

bool resource::decodeMeshTexture()
{
    auto image = loadTexture(2);
    if (!image)
        return false;
    texture = std::move(image);
    data.reset();
    return true;
}

bool resource::decodeWebP()
{
    // Checked before the bytes move, so that a refused file keeps them in the record.
    try {
        int width = 0, height = 0;
        // Called for its exception: the width and height are not used afterwards.
        WebPClip::GetWebPDimensions(&*data, width, height);
    } catch (const WebPClip::InvalidHeader& e) {
        fail(e.what());
        return false;
    }
    // The vector is moved, not copied, into shared read-only storage for the clip. The optional
    // still holds a moved-from vector after this, so the reset below is what makes the data
    // absent.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*data));
    data.reset();
    webPClip = std::make_shared<WebPClip>(name.value_or(""), std::move(bytes));
    return true;
}

bool resource::writeVideo(const std::filesystem::path& dataFolder)
{
    if (dataFolder.empty()) {
        fail("no data folder for videos");
        return false;
    }
    std::string error;
    // The bytes are passed on without a reset, so a later postProcess call can write the file
    // again.
    if (!resources::writeVideoFile(dataFolder, name.value_or(""), *data, &error)) {
        fail(error);
        return false;
    }
    return true;
}

} // namespace networkLayer
