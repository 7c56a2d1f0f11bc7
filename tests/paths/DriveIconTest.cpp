// DriveIconTest.cpp: the drive record's icon: asked for once, handed out as duplicates, copied
// with the record and destroyed with it; the shell's pictures behind it.
#include <krd/krd.h>

#include <gtest/gtest.h>

namespace {

/// Whether the handle is a live icon.
bool Alive(HICON icon) {
    // GetIconInfo hands back the icon's colour and mask bitmaps as objects the caller owns, so
    // they are deleted at once to keep each check from leaking. A destroyed handle makes
    // GetIconInfo fail, so false means the icon is gone.
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return false;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

// Builds the record for drive C; a failed Init is reported as a test failure, but the record is
// still returned so the test goes on.
CDriveInformation DriveC() {
    CDriveInformation drive;
    EXPECT_TRUE(drive.Init('C'));
    return drive;
}

TEST(DriveIcon, AskedOnceAndHandedOutAsDuplicates) {
    CDriveInformation drive = DriveC();
    EXPECT_EQ(drive.m_hIcon, nullptr) << "not asked for before GetIcon";
    HICON first = drive.GetIcon();
    ASSERT_NE(first, nullptr);
    // The cached handle is read directly so the later checks can tell it apart from the handles
    // GetIcon returns.
    const HICON kept = drive.m_hIcon;
    ASSERT_TRUE(Alive(kept));
    HICON second = drive.GetIcon();
    // The returned handle differs from the cached one, so the caller may destroy it without
    // harming the record's own icon.
    EXPECT_NE(first, kept);
    EXPECT_NE(second, first);
    EXPECT_EQ(drive.m_hIcon, kept) << "the shell is asked once";
    EXPECT_TRUE(DestroyIcon(first));
    EXPECT_TRUE(DestroyIcon(second));
    EXPECT_TRUE(Alive(kept)) << "the caller's duplicates are its own";

    // A record whose drive name is set by hand to a drive that is not mapped gets no icon, and
    // GetIcon returns null instead of a handle.
    CDriveInformation unmapped;
    unmapped.m_strDriveName = "Q:";
    EXPECT_EQ(unmapped.GetIcon(), nullptr);
}

TEST(DriveIcon, CopiesOwnTheirIconsAndAssignmentFreesTheFormerOne) {
    // These handles are kept outside the inner scope so their state can be checked after the
    // records holding them are destroyed.
    HICON original = nullptr;
    HICON copied = nullptr;
    CDriveInformation assigned = DriveC();
    // The handle GetIcon returns is destroyed at once; the call only serves to fill m_hIcon.
    DestroyIcon(assigned.GetIcon());
    const HICON formerOfAssigned = assigned.m_hIcon;
    {
        CDriveInformation drive = DriveC();
        DestroyIcon(drive.GetIcon());
        original = drive.m_hIcon;
        // The copy constructor gives the copy an icon handle of its own, a different value from
        // the original's, while text fields such as the root path are carried over.
        CDriveInformation copy(drive);
        copied = copy.m_hIcon;
        EXPECT_NE(copied, original);
        EXPECT_TRUE(Alive(copied));
        EXPECT_EQ(copy.m_strRootPath, "C:\\");
        // Assigning copy means assigned must drop its former icon and take yet another handle,
        // distinct from copy's.
        assigned = copy;
        EXPECT_FALSE(Alive(formerOfAssigned)) << "assignment destroyed the icon it replaced";
        EXPECT_NE(assigned.m_hIcon, copied);
        EXPECT_TRUE(Alive(assigned.m_hIcon));
    }
    EXPECT_FALSE(Alive(original)) << "the destructor destroys the icon";
    EXPECT_FALSE(Alive(copied));
    EXPECT_TRUE(Alive(assigned.m_hIcon));

    // Self-assignment through a reference must not destroy the icon it would duplicate, so the
    // handle stays exactly the same.
    const HICON before = assigned.m_hIcon;
    CDriveInformation& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.m_hIcon, before) << "assigning itself keeps the icon";
    EXPECT_TRUE(Alive(before));

    // The array's assignment copies each record as well, so the first record of the copy holds a
    // different, live handle.
    CDriveInformationArray drives;
    drives.BuildArray();
    // Fills the first record's icon so there is one to copy.
    drives[0]->GetIcon();
    CDriveInformationArray copies;
    copies = drives;
    ASSERT_EQ(copies.GetSize(), drives.GetSize());
    EXPECT_NE(copies[0]->m_hIcon, drives[0]->m_hIcon);
    EXPECT_TRUE(Alive(copies[0]->m_hIcon));
}

TEST(DriveIcon, TheShellsPictures) {
    // Each case gives the path, file attributes and flags for SHGetFileInfoA, and the icon index
    // the shell must report in iIcon.
    struct {
        const char* path;
        DWORD attributes;
        UINT flags;
        int kind;
    } cases[] = {
        {"C:", 0, SHGFI_ICON, KRD_SHELL_ICON_FIXED_DRIVE},
        {"C:\\", 0, SHGFI_ICON | SHGFI_SMALLICON, KRD_SHELL_ICON_FIXED_DRIVE},
        {"C:\\Ordner", FILE_ATTRIBUTE_DIRECTORY, SHGFI_ICON | SHGFI_USEFILEATTRIBUTES,
         KRD_SHELL_ICON_FOLDER},
        {"C:\\Dach.dxf", 0, SHGFI_ICON | SHGFI_USEFILEATTRIBUTES, KRD_SHELL_ICON_DOCUMENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SHFILEINFOA info{};
        // With SHGFI_USEFILEATTRIBUTES the shell goes by the given attributes and the extension,
        // so the folder and the drawing file need not exist.
        ASSERT_NE(SHGetFileInfoA(c.path, c.attributes, &info, sizeof info, c.flags), 0u);
        EXPECT_EQ(info.iIcon, c.kind);
        ICONINFO parts{};
        ASSERT_TRUE(GetIconInfo(info.hIcon, &parts));
        BITMAP mask{};
        // The mask bitmap is as wide as the icon, and that width must match the system's small or
        // large icon size, depending on SHGFI_SMALLICON.
        GetObjectA(parts.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth,
                  GetSystemMetrics((c.flags & SHGFI_SMALLICON) ? SM_CXSMICON : SM_CXICON));
        DeleteObject(parts.hbmColor);
        DeleteObject(parts.hbmMask);
        // SHGFI_ICON hands the caller an icon it must destroy itself.
        DestroyIcon(info.hIcon);
    }
    SHFILEINFOA info{};
    // Without SHGFI_USEFILEATTRIBUTES, a missing file, an unmapped drive and a null result buffer
    // each make the call return 0.
    EXPECT_EQ(SHGetFileInfoA("C:\\fehlt.txt", 0, &info, sizeof info, SHGFI_ICON), 0u);
    EXPECT_EQ(SHGetFileInfoA("Q:", 0, &info, sizeof info, SHGFI_ICON), 0u);
    EXPECT_EQ(SHGetFileInfoA("C:", 0, nullptr, sizeof info, SHGFI_ICON), 0u);
}

} // namespace
