// Squeezing the empty (null) entries out of an argument list.
#pragma once

/// Removes the null entries among argv[1] to argv[argc - 1], moving the later
/// entries down in order, and returns the new count. argv[0] is never looked
/// at; the entries from the new count on keep what they held.
int packargs(int argc, char** argv);
