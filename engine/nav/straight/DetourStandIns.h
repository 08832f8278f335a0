#pragma once
// The straight-line navigation has no Detour objects: these complete the types NavScene's header names,
// so that its members can be held and freed. They never hold anything.
class dtNavMesh {};
class dtNavMeshQuery {};
class dtCrowd {};
class dtQueryFilter {};
