#pragma once
// The addresses a page uses: file URLs and paths as the file system names them, links
// resolved against the page's own address, and the schemes that are never fetched here.

#include <string>

// A file: URL or a path, as the file system names it: a file URL loses its scheme and its
// percent-escapes; a path stays as it is, whatever characters it holds.
std::string LocalPathOfURL(const std::string& URL);
// An address of another scheme than file: (http:, mailto:, ...), which is never fetched here.
bool IsExternalURL(const std::string& URL);
// Resolves an address against a page's: a scheme of its own keeps it, "#..." stays on the page,
// "/..." is a path on the same machine, anything else is relative to the page's folder. The
// text is joined as written: no escape is added or decoded.
std::string ResolveURL(const std::string& Base, const std::string& Href);

// A scheme is two letters or more before ":" (one letter would be a drive).
bool HasScheme(const std::string& S);
// Prefix is lower case.
bool StartsWithNoCase(const std::string& S, const char* Prefix);
// Folds "." and ".." segments of a path out of it; a trailing slash stays.
std::string NormalizePath(const std::string& Path);
// The path from the root, "." and ".." folded out, without a trailing slash.
std::string AbsolutePathOf(const std::string& Path);
// Whether Path names a regular file, links followed.
bool IsRegularFile(const std::string& Path);
