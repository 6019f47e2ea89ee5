package org.pennyfield.engine;

import com.brightkin.pennyfield.HostLog;

// The engine's surface view: the multi-touch switch.
public class PennyfieldGLSurfaceView {
    public static void multitouchon() { HostLog.add("PennyfieldGLSurfaceView", "multitouchon"); }
    public static void multitouchoff() { HostLog.add("PennyfieldGLSurfaceView", "multitouchoff"); }
}
