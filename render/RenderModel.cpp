/*
 * Keeps one process-wide model pointer that a registered state reset clears; the current-model
 * getter asks HasModel each time, so its answer can change between calls.
 */
#include "render/RenderModel.h"

#include "platform/base/ProcessState.h"

namespace {

RenderModel* g_renderModel = nullptr;

REGISTER_STATE_RESET("render.RenderModel", [] { g_renderModel = nullptr; });

} // namespace

void SetRenderModel(RenderModel* model) { g_renderModel = model; }

RenderModel* GetRenderModel() { return g_renderModel; }

RenderModel* GetCurrentRenderModel() { return g_renderModel && g_renderModel->HasModel() ? g_renderModel : nullptr; }
