// Whose are the frames and views.
#pragma once

// Whether the calling thread is the one the application runs on, whose are the frames, their
// views and the change broadcast (the thread that loaded the module): a step on any other thread
// (an automation controller's method on a thread of the host) touches none of them
// (src/shell/README.md).
bool VqsOnViewsThread();
