// One node of LinkList: links to its neighbours and a pointer to the item it holds.
#pragma once

template <class T> class LinkList;

template <class T> class ListNode
{
public:
    explicit ListNode(T* item) : fPrevious(nullptr), fItem(item), fNext(nullptr) {}
    // A node never owns its item: the list decides whether an item is deleted or handed back.
    virtual ~ListNode() = default;

    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    ListNode<T>* Previous() const { return fPrevious; }
    T* Item() const { return fItem; }
    ListNode<T>* Next() const { return fNext; }

private:
    friend class LinkList<T>;

    ListNode<T>* fPrevious;
    T* fItem;
    ListNode<T>* fNext;
};
