// CSendMailItem.cpp: the mail request: its document, saving and loading with the user's
// messages.
#include <krd/mail/CSendMailItem.h>
#include <krd/platform/ui/MessageBox.h>

namespace {

// Root element name; LoadFrom rejects any file whose root has another name.
constexpr char kRootName[] = "KR_SendMail_Root_Item";
constexpr char kVersionAttribute[] = "Version";
// LoadFrom compares this as a string, so any other value, such as "2" or "1.0", is refused.
constexpr char kVersion[] = "1";

void ShowStop(const CString& text) {
    MessageBoxA(nullptr, text, nullptr, MB_OK | MB_ICONSTOP);
}

// Shows the detail and the file name in a stop box. It always returns false so callers can return
// its result directly.
bool FailSave(const char* detail, const CString& fileName) {
    ShowStop(CString("Die Daten zum Versenden der EMail konnten nicht in der XML-Datei gespeichert "
                     "werden.\n") +
             detail + "\n" + fileName);
    return false;
}

bool FailLoad(const CString& detail, const CString& fileName) {
    ShowStop("Die Daten zum Versenden der EMail konnten nicht aus der XML-Datei gelesen werden.\n" +
             detail + "\n" + fileName);
    return false;
}

} // namespace

CSendMailItem::CSendMailItem() : m_Main(*this) {}

// Creates the DOM document that SaveTo writes into. CNewSendMail calls this just before SaveTo.
bool CSendMailItem::BaseInitialisierung() {
    if (SUCCEEDED(CreateXMLDOMDocument(&m_pXMLDoc)) && m_pXMLDoc)
        return true;
    ShowStop("IXMLDOMDocument kann nicht angelegt werden.");
    return false;
}

bool CSendMailItem::SaveTo(const CString& fileName) {
    // m_Main has an empty name, so its items are written straight under this root. Its result is
    // therefore the root itself, and the check below fails only when the root has no element.
    CXMLElemBase root = CreateRootElemBase(m_pXMLDoc, kRootName, "Korvalis", "");
    root.set_attr(kVersionAttribute, kVersion);
    if (!m_Main.SetValueToXML(root).element)
        return FailSave("Fehler beim Speichern der XML-Daten", fileName);
    if (FAILED(m_pXMLDoc->save(fileName)))
        return FailSave("Fehler beim Speichern", fileName);
    return true;
}

// Checks, in order: the file loaded, a root element exists, the root has the right name, the
// Version attribute is present, and its value is "1". Each failure shows its own message and
// returns false before any value is read.
bool CSendMailItem::LoadFrom(const CString& fileName) {
    BOOL loaded = FALSE;
    if (!m_pXMLDoc || FAILED(m_pXMLDoc->load(fileName, &loaded)) || !loaded)
        return FailLoad("Fehler beim Laden.\n" + GetXMLError(m_pXMLDoc), fileName);
    IXMLDOMElementPtr rootElement;
    if (m_pXMLDoc->get_documentElement(&rootElement) != S_OK || !rootElement)
        return FailLoad("Kein Root-Element vorhanden", fileName);
    CXMLElemBase root(rootElement);
    if (root.name() != kRootName)
        return FailLoad("Kein passendes Root-Item f\xFCr KR SendMail", fileName);
    CString version;
    if (!root.GetAttr(kVersionAttribute, version))
        return FailLoad("Keine Versionsnummer im Root-Item f\xFCr KR SendMail gefunden", fileName);
    if (version != kVersion)
        return FailLoad("Version XML-Datei: " + version + " erwartet: " + kVersion, fileName);
    // Items whose elements are missing get empty text, through the empty handle that subnode
    // returns.
    m_Main.GetValueFromXML(root);
    return true;
}
