// What the console window's pages share: the object list column with its search field, the
// selected object of a list, and the mark of the current object.
#pragma once

#include "data/qelobjlist.h"
#include "data/qelobjref.h"

#include <functional>

class AlignSizer;
class Component;
class ListBox;
class QelObjProvider;
class ScrollPane;
class SearchableQelObjProvider;
class TextBox;

/// A list box over the provider inside a scroll pane.
ScrollPane* MakeObjectList(QelObjProvider* provider, ListBox** list);

using TObjectSource = std::function<void(TQelObjList&)>;

/// The search field, between it and the list an optional widget, then the list of the objects
/// that read gives (or first, when given, at the start), every object at first and those whose
/// names hold the search text after each edit; read runs again at every edit.
struct TObjectListColumn {
  TObjectListColumn(AlignSizer& column, TObjectSource read, Component* between = nullptr,
                    const TObjectSource& first = nullptr);

  SearchableQelObjProvider* provider = nullptr;
  TextBox* search = nullptr;
  ListBox* list = nullptr;
};

/// The object of the list's selected row; a null handle without one.
TQelObjRef SelectedObject(ListBox& list, const QelObjProvider& provider);
/// The rows become the objects of the list, unfiltered.
void ReplaceRows(QelObjProvider& provider, const TQelObjList& objects);
/// The row of the object becomes the current one; -1 when it is not listed.
void MarkCurrentRow(QelObjProvider& provider, const TQelObjRef& object);

/// The Conditions page's choice of the current scene's conditions, back to its start.
void ResetConditionsPageState();
