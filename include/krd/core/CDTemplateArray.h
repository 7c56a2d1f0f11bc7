// CDTemplateArray.h: the library's pointer array that may own (and then deletes) its elements.
#pragma once

#include <krd/platform/base.h>

#include <functional>

/// Array of T pointers. When constructed owning (flag non-zero) it deletes its elements on
/// Clear and on destruction. Elements may be null; every operation that touches the objects
/// skips null elements.
template <class T> class KRD_API CDTemplateArray : public CArray<T*, T*> {
public:
    explicit CDTemplateArray(int owning) : m_bOwning(owning) {}
    ~CDTemplateArray() override { Clear(0); }

    int IsOwning() const { return m_bOwning; }

    /// Deletes the elements from start on (when owning) and shrinks the array to start
    /// elements. A start beyond the element count does nothing; a negative one throws
    /// CInvalidArgException.
    void Clear(int start) {
        if (start < 0)
            AfxThrowInvalidArgException();
        if (start > this->GetSize())
            return;
        if (m_bOwning) {
            for (INT_PTR i = start; i < this->GetSize(); ++i) {
                delete this->ElementAt(i);
                this->ElementAt(i) = nullptr;
            }
        }
        this->SetSize(start);
    }

    /// Appends the pointer unless the same pointer is already in the array.
    void AddIfNotExist(T* element) {
        if (GetIndex(element) < 0)
            this->Add(element);
    }

    /// Reverses the order of the elements in place.
    void ArrayUmkehren() {
        for (INT_PTR first = 0, last = this->GetSize() - 1; first < last; ++first, --last)
            std::swap(this->ElementAt(first), this->ElementAt(last));
    }

    /// Index of the first element with this pointer value, or -1.
    int GetIndex(const void* element) const {
        for (INT_PTR i = 0; i < this->GetSize(); ++i) {
            if (this->GetAt(i) == element)
                return static_cast<int>(i);
        }
        return -1;
    }

    /// Calls the function for every non-null element in index order.
    void ForEach(const std::function<void(T*)>& function) const {
        for (INT_PTR i = 0; i < this->GetSize(); ++i) {
            if (T* element = this->GetAt(i))
                function(element);
        }
    }

private:
    int m_bOwning;
};
