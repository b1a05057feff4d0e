#pragma once

// Sets OpenCV's threading for the program, once at start-up: its operations
// run in the thread that calls them. Frames come ten times a second and each
// operation is short, so a worker pool saves no time that matters, while its
// workers spin idle after every parallel call and take several times the
// operation's own processor time.
void VLSetUpThreading();
