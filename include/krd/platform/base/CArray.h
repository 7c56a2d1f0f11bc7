// CArray.h: the framework's growable array template and its pointer and number arrays.
#pragma once

#include <krd/platform/base/CObject.h>
#include <krd/platform/base/Exceptions.h>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

/// A growable array with the framework's growth rule and checked indices: every index outside
/// the array throws CInvalidArgException (AfxThrowInvalidArgException).
///
/// Growth: when an array must grow beyond its allocation it reserves room for the new size,
/// or for the old allocation plus the grow-by count when that is larger. The grow-by count is
/// the one given to SetSize, or, when none was given, an eighth of the current size, at least
/// 4 and at most 1024. The first allocation holds the new size or the grow-by count.
template <class TYPE, class ARG_TYPE = const TYPE&> class KRD_API CArray : public CObject {
    static_assert(!std::is_same_v<TYPE, bool>, "CArray<bool> is not supported");

public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    /// The number of elements the array can hold before it allocates again.
    INT_PTR GetAllocatedSize() const { return static_cast<INT_PTR>(m_data.capacity()); }

    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        if (newSize < 0)
            AfxThrowInvalidArgException();
        if (growBy >= 0)
            m_growBy = growBy;
        if (newSize == 0) {
            std::vector<TYPE>().swap(m_data);
            return;
        }
        const auto wanted = static_cast<size_t>(newSize);
        if (m_data.capacity() == 0) {
            m_data.reserve(std::max(wanted, static_cast<size_t>(m_growBy)));
        } else if (wanted > m_data.capacity()) {
            INT_PTR step = m_growBy;
            if (step == 0)
                step = std::clamp<INT_PTR>(GetSize() / 8, 4, 1024);
            const size_t grown = m_data.capacity() + static_cast<size_t>(step);
            m_data.reserve(std::max(wanted, grown));
        }
        m_data.resize(wanted);
    }

    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR index) const { return m_data[Checked(index)]; }
    TYPE& GetAt(INT_PTR index) { return m_data[Checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_data[Checked(index)] = element; }
    TYPE& ElementAt(INT_PTR index) { return m_data[Checked(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return m_data[Checked(index)]; }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    void SetAtGrow(INT_PTR index, ARG_TYPE element) {
        if (index < 0)
            AfxThrowInvalidArgException();
        if (index >= GetSize())
            SetSize(index + 1, -1);
        m_data[static_cast<size_t>(index)] = element;
    }

    /// Appends the element and returns its index.
    INT_PTR Add(ARG_TYPE element) {
        const INT_PTR index = GetSize();
        SetAtGrow(index, element);
        return index;
    }

    /// Appends all elements of another array; returns the index of the first one.
    INT_PTR Append(const CArray& source) {
        if (this == &source)
            AfxThrowInvalidArgException();
        const INT_PTR oldSize = GetSize();
        SetSize(oldSize + source.GetSize(), -1);
        std::copy(source.m_data.begin(), source.m_data.end(), m_data.begin() + oldSize);
        return oldSize;
    }

    void Copy(const CArray& source) {
        if (this == &source)
            return;
        SetSize(source.GetSize(), -1);
        std::copy(source.m_data.begin(), source.m_data.end(), m_data.begin());
    }

    /// Inserts count copies of the element at index (which may be beyond the end: the array
    /// grows to reach it).
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
        if (index < 0 || count <= 0)
            AfxThrowInvalidArgException();
        TYPE copy(element); // the argument may refer into this array
        if (index >= GetSize()) {
            SetSize(index + count, -1);
        } else {
            const INT_PTR oldSize = GetSize();
            SetSize(oldSize + count, -1);
            std::move_backward(m_data.begin() + index, m_data.begin() + oldSize, m_data.end());
        }
        std::fill(m_data.begin() + index, m_data.begin() + index + count, copy);
    }

    void InsertAt(INT_PTR startIndex, const CArray* newArray) {
        if (newArray == nullptr || startIndex < 0 || newArray == this)
            AfxThrowInvalidArgException();
        if (newArray->GetSize() == 0)
            return;
        InsertAt(startIndex, newArray->GetAt(0), newArray->GetSize());
        std::copy(newArray->m_data.begin(), newArray->m_data.end(), m_data.begin() + startIndex);
    }

    /// Removes count elements from index; the later elements move down, in order.
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        if (index < 0 || count < 0 || index + count > GetSize())
            AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

private:
    size_t Checked(INT_PTR index) const {
        if (index < 0 || index >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<size_t>(index);
    }

    std::vector<TYPE> m_data;
    INT_PTR m_growBy = 0;
};

class KRD_API CObArray : public CArray<CObject*, CObject*> {};
class KRD_API CPtrArray : public CArray<void*, void*> {};
class KRD_API CUIntArray : public CArray<UINT, UINT> {};
class KRD_API CDWordArray : public CArray<DWORD, DWORD> {};
class KRD_API CWordArray : public CArray<WORD, WORD> {};
class KRD_API CByteArray : public CArray<BYTE, BYTE> {};
