#pragma once
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/MathUtil.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class WorkerMover;

// Hires workers and keeps the list of those hired since the asset was loaded. Workers live in the
// scene they were cloned into; one destroyed with its scene drops out of the list the next time the
// list is used, so PauseAll and ResumeAll only ever reach living workers.
// Asset menu: "QuorviaEngine/Workers/WorkerManager".
class WorkerManager : public DefinitionAsset {
  public:
    // Clones the template at instantiatingPoint with no rotation, gives the clone the job and sends it
    // to the load point. Null, with an error logged, without a template.
    WorkerMover* AssignEmployee(const Vec3& loadPoint, const Vec3& unloadPoint, float loadTime,
                                float unloadTime, const Vec3& instantiatingPoint);
    // Pause or Resume every worker, in hiring order.
    void PauseAll();
    void ResumeAll();

    // The living workers in hiring order.
    std::vector<WorkerMover*> ActiveEmployees();
    const PrefabRef<WorkerMover>& WorkerMoverTemplate() const { return workerMoverTemplate; }
    void SetWorkerMoverTemplate(PrefabRef<WorkerMover> t) { workerMoverTemplate = t; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<WorkerManager>& b);
    void ForgetGone();

    PrefabRef<WorkerMover> workerMoverTemplate;
    std::vector<Ref<WorkerMover>> _activeEmployees;
};

}  // namespace qv
