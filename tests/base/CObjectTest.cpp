// CObjectTest.cpp: run-time class information, dynamic creation and the exception classes.
#include <krd/platform/base.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Created by name through its runtime class; m_nWert being 7 afterwards shows the default
// constructor ran.
class CDachflaeche : public CObject {
    DECLARE_DYNCREATE(CDachflaeche)
public:
    int m_nWert = 7;
};
IMPLEMENT_DYNCREATE(CDachflaeche, CObject)

class CGaube : public CDachflaeche {
    // DECLARE_DYNAMIC gives class information and IsKindOf but no creation by name.
    DECLARE_DYNAMIC(CGaube)
};
IMPLEMENT_DYNAMIC(CGaube, CDachflaeche)

TEST(CObject, KnowsItsClassAndBases) {
    CGaube gaube;
    CObject& object = gaube;
    // The name comes from the most derived class even through a CObject reference.
    EXPECT_STREQ(object.GetRuntimeClass()->m_lpszClassName, "CGaube");
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CGaube)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CDachflaeche)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CException)));
    CDachflaeche flaeche;
    // The check goes only up the chain of bases, never down to derived classes.
    EXPECT_FALSE(flaeche.IsKindOf(RUNTIME_CLASS(CGaube)));
}

TEST(CObject, CreatesObjectsOfCreatableClassesByName) {
    CRuntimeClass* runtimeClass = CRuntimeClass::FromName("CDachflaeche");
    ASSERT_EQ(runtimeClass, RUNTIME_CLASS(CDachflaeche));
    // CreateObject returns a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<CDachflaeche*>(object.get())->m_nWert, 7);
    // A class declared only dynamic has no creation function, so CreateObject returns null.
    EXPECT_EQ(RUNTIME_CLASS(CGaube)->CreateObject(), nullptr) << "only dynamic, not creatable";
    EXPECT_EQ(CRuntimeClass::FromName("CUnbekannt"), nullptr);
    // The library's own classes are found as well, though their list is made without code.
    EXPECT_EQ(CRuntimeClass::FromName("CFileException"), RUNTIME_CLASS(CFileException));
    EXPECT_EQ(CRuntimeClass::FromName("CInvalidArgException"), RUNTIME_CLASS(CInvalidArgException));
}

TEST(Exceptions, DescribeThemselvesInGerman) {
    char text[200];
    // Preset to 99 so the check below proves GetErrorMessage writes 0 into it.
    UINT help = 99;
    CInvalidArgException invalid;
    ASSERT_TRUE(invalid.GetErrorMessage(text, sizeof text, &help));
    EXPECT_STREQ(text, "Ein ung\xFCltiges Argument wurde gefunden.");
    EXPECT_EQ(help, 0u);

    // Cause, OS error and file name; the text is built from the file name.
    CFileException notFound(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "C:\\plan.dat");
    ASSERT_TRUE(notFound.GetErrorMessage(text, sizeof text));
    EXPECT_STREQ(text, "C:\\plan.dat wurde nicht gefunden.");

    // Five bytes hold four characters plus the terminating NUL.
    char tiny[5];
    ASSERT_TRUE(notFound.GetErrorMessage(tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "C:\\p") << "truncated to the buffer";
    // A null buffer yields false instead of a message.
    EXPECT_FALSE(notFound.GetErrorMessage(nullptr, 10));
}

TEST(Exceptions, OsErrorsMapToFileCauses) {
    const struct {
        LONG error;
        int cause;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {12345, CFileException::genericException},
    };
    // Any error without its own cause, such as 12345, maps to genericException.
    for (const auto& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.error), c.cause) << c.error;
}

TEST(Exceptions, ThrownAsPointersAndDeletedByTheCatcher) {
    try {
        // Exceptions are thrown as heap pointers; the catcher checks the kind before the
        // static_cast and must call Delete instead of delete.
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, "x.dat");
    } catch (CException* e) {
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        auto* fileException = static_cast<CFileException*>(e);
        EXPECT_EQ(fileException->m_cause, CFileException::diskFull);
        EXPECT_STREQ(fileException->m_strFileName, "x.dat");
        e->Delete();
    }
}

} // namespace
