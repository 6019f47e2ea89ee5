package org.pennyfield.engine;

// Natives for the input and clock test: the game's seconds so far, the input waiting for a frame.
public class PennyfieldInputHooks {
    public static native double gameSeconds();
    public static native int pendingInput();
}
