// The end of a step that finds what its dialog shows deleted by another user.
#pragma once

#include "win/Types.h"

class CWnd;

// An OK, a Finish or a switch that cannot write or show what its dialog shows, because another
// user deleted an object of the kind while the step held nothing of it (a wait it gave its
// locks back for, a wait the user cancelled): told once with 61746 "%1 item has been deleted.",
// then the dialog (or the sheet of the page) ends as Cancel, for what it shows is no longer
// stored. The one rule for every such step; made with the module's boxes (VqsMsgBox.cpp).
void VqsEndAsGone(CWnd* window, int objectKind);
