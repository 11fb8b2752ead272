// The key-name table's rows and lookups.
#include "connection/keyNames.h"

namespace networkLayer {

const std::array<stringKey, 170> stringKeys { {
    { Keys::LButton, "Left mouse button", keyType::MOUSE },
    { Keys::RButton, "Right mouse button", keyType::MOUSE },
    { Keys::Cancel, "CANCEL Key", keyType::OTHER },
    { Keys::MButton, "Middle mouse button", keyType::MOUSE },
    { Keys::XButton1, "First X mouse button", keyType::MOUSE },
    { Keys::XButton2, "Second X mouse button", keyType::MOUSE },
    { Keys::Back, "BACKSPACE key", keyType::USUAL },
    { Keys::Tab, "TAB key", keyType::USUAL },
    { Keys::LineFeed, "LINEFEED key", keyType::USUAL },
    { Keys::Clear, "CLEAR key", keyType::OTHER },
    { Keys::Enter, "ENTER key", keyType::USUAL },
    { Keys::Shift, "SHIFT key", keyType::NOT_FUNCTIONAL },
    { Keys::Control, "CTRL key", keyType::NOT_FUNCTIONAL },
    { Keys::Alt, "ALT key", keyType::NOT_FUNCTIONAL },
    { Keys::Pause, "PAUSE key", keyType::USUAL },
    { Keys::CapsLock, "CAPS LOCK key", keyType::USUAL },
    { Keys::HangulMode, "IME Hangul mode key", keyType::LANGUAGE_CONTROL },
    { Keys::JunjaMode, "IME Junja mode key", keyType::LANGUAGE_CONTROL },
    { Keys::FinalMode, "IME final mode key", keyType::LANGUAGE_CONTROL },
    { Keys::KanjiMode, "IME Kanji mode key", keyType::LANGUAGE_CONTROL },
    { Keys::HanjaMode, "IME Hanja mode key", keyType::LANGUAGE_CONTROL },
    { Keys::Escape, "ESC key", keyType::USUAL },
    { Keys::IMEConvert, "IME convert key", keyType::LANGUAGE_CONTROL },
    { Keys::IMEConvert, "IME convert key", keyType::LANGUAGE_CONTROL },
    { Keys::IMENonconvert, "IME non-convert key", keyType::LANGUAGE_CONTROL },
    { Keys::IMEAccept, "IME accept key", keyType::LANGUAGE_CONTROL },
    { Keys::IMEModeChange, "IME mode change key", keyType::LANGUAGE_CONTROL },
    { Keys::Space, "SPACEBAR key", keyType::USUAL },
    { Keys::PageUp, "PAGE UP key", keyType::USUAL },
    { Keys::PageDown, "PAGE DOWN key", keyType::USUAL },
    { Keys::End, "END key", keyType::USUAL },
    { Keys::Home, "HOME key", keyType::USUAL },
    { Keys::Left, "LEFT Arrow", keyType::USUAL },
    { Keys::Up, "UP Arrow", keyType::USUAL },
    { Keys::Right, "RIGHT Arrow", keyType::USUAL },
    { Keys::Down, "DOWN Arrow", keyType::USUAL },
    { Keys::Select, "SELECT key", keyType::OTHER },
    { Keys::Print, "PRINT key", keyType::OTHER },
    { Keys::Execute, "EXECUTE key", keyType::OTHER },
    { Keys::PrintScreen, "PRINT SCREEN", keyType::USUAL },
    { Keys::Insert, "INSERT key", keyType::USUAL },
    { Keys::Delete, "DELETE key", keyType::USUAL },
    { Keys::Help, "HELP key", keyType::OTHER },
    { Keys::D0, "0 key", keyType::USUAL },
    { Keys::D1, "1 key", keyType::USUAL },
    { Keys::D2, "2 key", keyType::USUAL },
    { Keys::D3, "3 key", keyType::USUAL },
    { Keys::D4, "4 key", keyType::USUAL },
    { Keys::D5, "5 key", keyType::USUAL },
    { Keys::D6, "6 key", keyType::USUAL },
    { Keys::D7, "7 key", keyType::USUAL },
    { Keys::D8, "8 key", keyType::USUAL },
    { Keys::D9, "9 key", keyType::USUAL },
    { Keys::A, "A key", keyType::USUAL },
    { Keys::B, "B key", keyType::USUAL },
    { Keys::C, "C key", keyType::USUAL },
    { Keys::D, "D key", keyType::USUAL },
    { Keys::E, "E key", keyType::USUAL },
    { Keys::F, "F key", keyType::USUAL },
    { Keys::G, "G key", keyType::USUAL },
    { Keys::H, "H key", keyType::USUAL },
    { Keys::I, "I key", keyType::USUAL },
    { Keys::J, "J key", keyType::USUAL },
    { Keys::K, "K key", keyType::USUAL },
    { Keys::L, "L key", keyType::USUAL },
    { Keys::M, "M key", keyType::USUAL },
    { Keys::N, "N key", keyType::USUAL },
    { Keys::O, "O key", keyType::USUAL },
    { Keys::P, "P key", keyType::USUAL },
    { Keys::Q, "Q key", keyType::USUAL },
    { Keys::R, "R key", keyType::USUAL },
    { Keys::S, "S key", keyType::USUAL },
    { Keys::T, "T key", keyType::USUAL },
    { Keys::U, "U key", keyType::USUAL },
    { Keys::V, "V key", keyType::USUAL },
    { Keys::W, "W key", keyType::USUAL },
    { Keys::X, "X key", keyType::USUAL },
    { Keys::Y, "Y key", keyType::USUAL },
    { Keys::Z, "Z key", keyType::USUAL },
    { Keys::LWin, "Left Windows key", keyType::MODIFIER },
    { Keys::RWin, "Right Windows key", keyType::MODIFIER },
    { Keys::Apps, "Application key", keyType::USUAL },
    { Keys::Sleep, "SLEEP key", keyType::REMOTE },
    { Keys::NumPad0, "NumPad 0 key", keyType::USUAL },
    { Keys::NumPad1, "NumPad 1 key", keyType::USUAL },
    { Keys::NumPad2, "NumPad 2 key", keyType::USUAL },
    { Keys::NumPad3, "NumPad 3 key", keyType::USUAL },
    { Keys::NumPad4, "NumPad 4 key", keyType::USUAL },
    { Keys::NumPad5, "NumPad 5 key", keyType::USUAL },
    { Keys::NumPad6, "NumPad 6 key", keyType::USUAL },
    { Keys::NumPad7, "NumPad 7 key", keyType::USUAL },
    { Keys::NumPad8, "NumPad 8 key", keyType::USUAL },
    { Keys::NumPad9, "NumPad 9 key", keyType::USUAL },
    { Keys::Multiply, "Numpad * (multiply) key", keyType::USUAL },
    { Keys::Add, "Numpad + (add) key", keyType::USUAL },
    { Keys::Separator, "separator key", keyType::OTHER },
    { Keys::Subtract, "Numpad - (substract) key", keyType::USUAL },
    { Keys::Decimal, "Numpad . (decimal) key", keyType::USUAL },
    { Keys::Divide, "Numpad / (divide) key", keyType::USUAL },
    { Keys::F1, "F1 key", keyType::USUAL },
    { Keys::F2, "F2 key", keyType::USUAL },
    { Keys::F3, "F3 key", keyType::USUAL },
    { Keys::F4, "F4 key", keyType::USUAL },
    { Keys::F5, "F5 key", keyType::USUAL },
    { Keys::F6, "F6 key", keyType::USUAL },
    { Keys::F7, "F7 key", keyType::USUAL },
    { Keys::F8, "F8 key", keyType::USUAL },
    { Keys::F9, "F9 key", keyType::USUAL },
    { Keys::F10, "F10 key", keyType::USUAL },
    { Keys::F11, "F11 key", keyType::USUAL },
    { Keys::F12, "F12 key", keyType::USUAL },
    { Keys::F13, "F13 key", keyType::OTHER },
    { Keys::F14, "F14 key", keyType::OTHER },
    { Keys::F15, "F15 key", keyType::OTHER },
    { Keys::F16, "F16 key", keyType::OTHER },
    { Keys::F17, "F17 key", keyType::OTHER },
    { Keys::F18, "F18 key", keyType::OTHER },
    { Keys::F19, "F19 key", keyType::OTHER },
    { Keys::F20, "F20 key", keyType::OTHER },
    { Keys::F21, "F21 key", keyType::OTHER },
    { Keys::F22, "F22 key", keyType::OTHER },
    { Keys::F23, "F23 key", keyType::OTHER },
    { Keys::F24, "F24 key", keyType::OTHER },
    { Keys::NumLock, "NUM LOCK key", keyType::USUAL },
    { Keys::Scroll, "SCROLL LOCK key", keyType::USUAL },
    { Keys::LShiftKey, "Left shift key", keyType::MODIFIER },
    { Keys::RShiftKey, "Right shift key", keyType::MODIFIER },
    { Keys::LControlKey, "Left control key", keyType::MODIFIER },
    { Keys::RControlKey, "Right control key", keyType::MODIFIER },
    { Keys::LMenu, "Left alt key", keyType::MODIFIER },
    { Keys::RMenu, "Right alt key", keyType::MODIFIER },
    { Keys::BrowserBack, "Browser back key", keyType::REMOTE },
    { Keys::BrowserForward, "Browser forward key", keyType::REMOTE },
    { Keys::BrowserRefresh, "Browser refresh key", keyType::REMOTE },
    { Keys::BrowserStop, "Browser stop key", keyType::REMOTE },
    { Keys::BrowserSearch, "Browser search key", keyType::REMOTE },
    { Keys::BrowserFavorites, "Browser favorites key", keyType::REMOTE },
    { Keys::BrowserHome, "Browser home key", keyType::REMOTE },
    { Keys::VolumeMute, "Volume mute key", keyType::REMOTE },
    { Keys::VolumeDown, "Volume down key", keyType::REMOTE },
    { Keys::VolumeUp, "Volume up key", keyType::USUAL },
    { Keys::MediaNextTrack, "Media next track key", keyType::REMOTE },
    { Keys::MediaPreviousTrack, "Media previous track key", keyType::REMOTE },
    { Keys::MediaStop, "Media stop key", keyType::REMOTE },
    { Keys::MediaPlayPause, "Media play pause key", keyType::REMOTE },
    { Keys::SelectMedia, "Media play pause key", keyType::REMOTE },
    { Keys::LaunchApplication1, "Start application1 key", keyType::REMOTE },
    { Keys::LaunchApplication2, "Start application2 key", keyType::REMOTE },
    { Keys::OemSemicolon, "Semi colon key", keyType::USUAL },
    { Keys::Oemplus, "Plus key", keyType::USUAL },
    { Keys::Oemcomma, "Comma key", keyType::USUAL },
    { Keys::OemMinus, "Minus key", keyType::USUAL },
    { Keys::OemPeriod, "Period key", keyType::USUAL },
    { Keys::OemQuestion, "Question mark key", keyType::USUAL },
    { Keys::Oemtilde, "Tidle key", keyType::USUAL },
    { Keys::OemOpenBrackets, "Open bracket key", keyType::USUAL },
    { Keys::OemPipe, "Pipe key", keyType::USUAL },
    { Keys::OemCloseBrackets, "Close brackets key", keyType::USUAL },
    { Keys::OemQuotes, "Quotes key", keyType::USUAL },
    { Keys::Oem8, "OEM 8 key", keyType::USUAL },
    { Keys::OemBackslash, "Backslash key", keyType::USUAL },
    { Keys::ProcessKey, "PROCESS key", keyType::OTHER },
    { Keys::Attn, "ATTN key", keyType::OTHER },
    { Keys::Crsel, "CRSEL key", keyType::OTHER },
    { Keys::Exsel, "Exsel key", keyType::OTHER },
    { Keys::EraseEof, "ERASE OEF key", keyType::OTHER },
    { Keys::Play, "PLAY key", keyType::OTHER },
    { Keys::Zoom, "ZOOM key", keyType::OTHER },
    { Keys::Pa1, "PA1 key", keyType::OTHER },
    { Keys::OemClear, "OEM CLEAR key", keyType::OTHER },
} };

std::string keyToString(Keys key)
{
    for (const stringKey& row : stringKeys)
        if (row.key == key)
            return std::string(row.str);
    return "None";
}

Keys stringToKey(std::string_view str)
{
    for (const stringKey& row : stringKeys)
        if (row.str == str)
            return row.key;
    return Keys::None;
}

namespace {

void appendKind(std::vector<std::string>& names, keyType type)
{
    for (const stringKey& row : stringKeys)
        if (row.type == type)
            names.emplace_back(row.str);
}

struct mouseButtonName {
    MouseButtons button;
    std::string_view text;
};

constexpr std::array<mouseButtonName, 6> mouseButtonNames { {
    { MouseButtons::None, "None" },
    { MouseButtons::Left, "Left" },
    { MouseButtons::Right, "Right" },
    { MouseButtons::Middle, "Middle" },
    { MouseButtons::XButton1, "Previous" },
    { MouseButtons::XButton2, "Next" },
} };

} // namespace

std::vector<std::string> getKeysNames()
{
    std::vector<std::string> names;
    for (keyType type : { keyType::MODIFIER, keyType::USUAL, keyType::MOUSE, keyType::REMOTE })
        appendKind(names, type);
    return names;
}

std::vector<std::string> getModifierKeysNames()
{
    std::vector<std::string> names;
    appendKind(names, keyType::MODIFIER);
    return names;
}

std::optional<std::string> mouseButtonToString(MouseButtons MB)
{
    for (const mouseButtonName& entry : mouseButtonNames)
        if (entry.button == MB)
            return std::string(entry.text);
    return std::nullopt;
}

MouseButtons stringToMouseButton(std::string_view str)
{
    for (const mouseButtonName& entry : mouseButtonNames)
        if (entry.text == str)
            return entry.button;
    return MouseButtons::None;
}

} // namespace networkLayer
