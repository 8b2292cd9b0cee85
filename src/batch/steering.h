// What the ways of seeing and steering a batch's folder (status, preview,
// undo) share: the names of the outputs they look at, as the folder holds
// them and as messages show them.
#pragma once

#include <string>
#include <vector>

/// The folder's name as this machine names it: a backslash separates folders.
std::string HostFolder(std::string dir);

/// The output's name as the user wrote the folder, for messages: "vyr/rm1.vyr"
/// (quoted as ShownName quotes it when it holds a control character).
std::string ShownOutput(const std::string& dir, const std::string& name);

/// The outputs of the files named, each once, in the order named.
std::vector<std::string> OutputsOf(const std::vector<std::string>& files);

/// Ends the run when the folder does not exist or is no folder: what reads
/// or undoes the outputs of a folder never makes one.
void RequireFolder(const std::string& folder, const std::string& shown);
