#pragma once

namespace sleigh {

/// Installs, once per process, Bullet's global contact-added callback that corrects contact normals on the
/// internal edges of triangle meshes, so a ball rolling over a mesh does not bump at triangle seams. The
/// callback keeps no state, so it is safe with any number of worlds alive or destroyed.
void InstallMeshContactCallback();

}  // namespace sleigh
