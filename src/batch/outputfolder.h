// The output folder as the ways of seeing and steering a batch's folder
// (status, preview, diff, undo, rename) take it: the outputs of the files
// named, and the folder opened to read, never made.
#pragma once

#include <string>
#include <vector>

#include "batch/disk.h"

/// The outputs of the files named, each once, in the order named.
std::vector<std::string> OutputsOf(const std::vector<std::string>& files);

/// Ends the run when the folder does not exist or is no folder: what reads
/// or undoes the outputs of a folder never makes one.
void RequireFolder(const std::string& folder, const std::string& shown);

/// Opens the output folder, which must exist, for reading through the disk;
/// the run ends when it does not exist, is no folder or cannot be opened.
/// No lock is taken: that is the caller's choice.
void OpenFolderToRead(Disk& disk, const std::string& folder, const std::string& shown);
