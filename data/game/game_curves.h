// The handles of scripts, shaders, audio buses, events, plug-ins, blocks, curves and components,
// and the curve of a curve object (table 42) for the script functions that walk it.
#pragma once

#include "base/curve.h"
#include "data/qelobjref.h"

// Handles of the tables' objects, with no members of their own.
class TScriptRef : public TQelObjRef {
public:
  TScriptRef() = default;
  TScriptRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TScriptVariableRef : public TQelObjRef {
public:
  TScriptVariableRef() = default;
  TScriptVariableRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TShaderRef : public TQelObjRef {
public:
  TShaderRef() = default;
  TShaderRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TAudioBusRef : public TQelObjRef {
public:
  TAudioBusRef() = default;
  TAudioBusRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TEventRef : public TQelObjRef {
public:
  TEventRef() = default;
  TEventRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TPluginRef : public TQelObjRef {
public:
  TPluginRef() = default;
  TPluginRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TBlockContainerRef : public TQelObjRef {
public:
  TBlockContainerRef() = default;
  TBlockContainerRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TBlockRef : public TQelObjRef {
public:
  TBlockRef() = default;
  TBlockRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TCurveRef : public TQelObjRef {
public:
  TCurveRef() = default;
  TCurveRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TComponentRef : public TQelObjRef {
public:
  TComponentRef() = default;
  TComponentRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

/// Built from "CurveType" and "CurvePoints" on first use and kept by the object's id; rebuilt
/// once either has changed. A null handle gives the curve of no points.
const TCurve& GetCurveForObject(const TQelObjRef& curve);
