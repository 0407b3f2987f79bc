// The game's texts in the order a player meets them: by scenes, items, characters and the rest.
#pragma once

class TQelObjList;
class TQuenvalineObject;

/// Appends the texts that the action's parts link, in part order, empty ones too.
void CollectActionTexts(TQelObjList& result, TQuenvalineObject* action);
/// Appends the texts of the dialog's parts, each followed by those of the dialog it leads to
/// and of its action. A dialog met again on the way is not walked again.
void CollectDialogTexts(TQelObjList& result, TQuenvalineObject* dialog);
/// Appends the text when it is one and has a non-empty entry in some language.
void AddTextIfNotEmpty(TQelObjList& result, TQuenvalineObject* text);
