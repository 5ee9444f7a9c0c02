#pragma once
// CameraController: a component without behaviour (its start and frame handlers do nothing).

#include "engine/core/component.h"

class CameraController : public engine::Component {};
