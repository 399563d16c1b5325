#pragma once
#include <memory>

struct clsFolder;

// Readers and drivers finish by asking for a folder's tree nodes; the desktop program's tree implements this.
class TreeBuilder {
public:
    virtual ~TreeBuilder() = default;
    // Builds (bRebuildMode false) or rebuilds (true) the nodes of one folder from its collections.
    virtual void BuildTree(const std::shared_ptr<clsFolder>& objFolder, bool bRebuildMode) = 0;
};
