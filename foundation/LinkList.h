// A doubly linked list that owns the heap objects it holds and is walked and edited through
// one built-in cursor.
#pragma once

#include <new>

#include "foundation/ListNode.h"
#include "platform/support/SupportDefs.h"

// T must have a virtual destructor (the list deletes items through T*) and an operator== that
// takes a const T&: searches compare by value, never by address.
template <class T> class LinkList
{
public:
    LinkList() : fFirst(nullptr), fLast(nullptr), fCursor(nullptr), fCount(0) {}
    virtual ~LinkList() { RemoveAll(); }

    // The list owns its items, so it cannot be copied.
    LinkList(const LinkList&) = delete;
    LinkList& operator=(const LinkList&) = delete;

    // Deletes every item and node; the list can be used again afterwards.
    virtual void Clear() { RemoveAll(); }
    virtual int32 Size() const { return fCount; }

    // Appends the item, which the list owns from then on; the cursor does not move. False, with
    // the list unchanged, when no node can be allocated or the item is null (a null item would
    // end every walk at its node).
    bool Insert(T* item)
    {
        if (item == nullptr)
            return false;
        ListNode<T>* node = new (std::nothrow) ListNode<T>(item);
        if (node == nullptr)
            return false;
        node->fPrevious = fLast;
        if (fLast != nullptr)
            fLast->fNext = node;
        else
            fFirst = node;
        fLast = node;
        fCount++;
        return true;
    }

    // Puts the cursor on the first node and returns its item; null for an empty list.
    T* First()
    {
        fCursor = fFirst;
        return fCursor != nullptr ? fCursor->fItem : nullptr;
    }

    // Moves the cursor on and returns its item; past the end, or with no cursor, null.
    T* Next()
    {
        if (fCursor == nullptr)
            return nullptr;
        fCursor = fCursor->fNext;
        return fCursor != nullptr ? fCursor->fItem : nullptr;
    }

    // Deletes the cursor's item and node. The cursor moves back to the preceding node, or to the
    // new first node when the first was removed. False when there is no cursor.
    bool Remove()
    {
        ListNode<T>* node = fCursor;
        if (node == nullptr)
            return false;
        fCursor = node->fPrevious != nullptr ? node->fPrevious : node->fNext;
        TakeOut(node);
        delete node->fItem;
        delete node;
        return true;
    }

    // The first listed item equal to the given one (not necessarily the same object), with the
    // cursor on it; null and no cursor when none matches.
    T* Get(const T* item)
    {
        fCursor = Find(fFirst, item);
        return fCursor != nullptr ? fCursor->fItem : nullptr;
    }

    // Whether an equal item is listed; the cursor rests on the match, or there is none.
    bool InList(const T* item) { return Get(item) != nullptr; }

    // Searches from the first node; see UnLinkNext.
    T* UnLink(const T* item)
    {
        fCursor = fFirst;
        return UnLinkNext(item);
    }

    // Takes out, undeleted, the first item equal to the given one from the cursor's node on, or
    // the cursor's own item when the given one is null, and hands it to the caller. The cursor
    // moves to the following node, or to the preceding one when the last was taken. Null, with
    // no cursor, when nothing matches.
    T* UnLinkNext(const T* item)
    {
        ListNode<T>* node = item != nullptr ? Find(fCursor, item) : fCursor;
        if (node == nullptr) {
            fCursor = nullptr;
            return nullptr;
        }
        fCursor = node->fNext != nullptr ? node->fNext : node->fPrevious;
        TakeOut(node);
        T* taken = node->fItem;
        delete node;
        return taken;
    }

private:
    ListNode<T>* Find(ListNode<T>* from, const T* item) const
    {
        if (item == nullptr)
            return nullptr;
        for (ListNode<T>* node = from; node != nullptr; node = node->fNext) {
            if (*node->fItem == *item)
                return node;
        }
        return nullptr;
    }

    // Unlinks the node from its neighbours and the list's ends; the cursor is the caller's.
    void TakeOut(ListNode<T>* node)
    {
        if (node->fNext != nullptr)
            node->fNext->fPrevious = node->fPrevious;
        else
            fLast = node->fPrevious;
        if (node->fPrevious != nullptr)
            node->fPrevious->fNext = node->fNext;
        else
            fFirst = node->fNext;
        fCount--;
    }

    // The destructor's and Clear's work, kept out of the virtual Clear so the destructor never
    // depends on which override is active.
    void RemoveAll()
    {
        fCursor = fFirst;
        while (Remove()) {
        }
    }

    ListNode<T>* fFirst;
    ListNode<T>* fLast;
    ListNode<T>* fCursor;
    int32 fCount;
};
