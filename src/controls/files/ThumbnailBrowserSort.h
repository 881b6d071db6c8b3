#pragma once

class TJIXListItem;

enum TJIXSortFileType : int { stName = 0, stSize = 1, stCreateData = 2, stType = 3, stChangeData = 4 };

// Orders of the browser's strip items (their Data is a TJIXTBItem): ".." first, folders before files.
int CompareByName(TJIXListItem* a, TJIXListItem* b);
int CompareBySize(TJIXListItem* a, TJIXListItem* b);
int CompareByCreated(TJIXListItem* a, TJIXListItem* b);
int CompareByType(TJIXListItem* a, TJIXListItem* b);
int CompareByModified(TJIXListItem* a, TJIXListItem* b);
using TJIXCompareFunction = int (*)(TJIXListItem*, TJIXListItem*);
TJIXCompareFunction CompareFunctionFor(TJIXSortFileType type);
