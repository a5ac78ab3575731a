package app.playroom;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ContentResolver;
import android.content.ContentValues;
import android.content.Intent;
import android.content.res.AssetManager;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.os.Bundle;
import android.os.Environment;
import android.provider.MediaStore;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.View;
import android.view.Window;
import android.view.WindowInsets;
import android.view.WindowInsetsController;
import android.view.WindowManager;
import android.widget.Toast;

import androidx.core.content.FileProvider;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.lang.ref.WeakReference;
import java.text.SimpleDateFormat;
import java.util.Date;
import java.util.Locale;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The host activity of the ad-free edition: a full-screen landscape GL
 * surface the game draws on, the game's lifecycle, touches and back key, and
 * the five host services the game calls as static methods.
 *
 * <p>Threads: the game runs on the GL thread. Everything the activity tells
 * the game goes through {@link GLSurfaceView#queueEvent}; the host services
 * are called on the GL thread and hand their work to the UI thread.
 */
public final class PlayroomActivity extends Activity {
    static {
        System.loadLibrary("playroom");
    }

    /** The game's snapshot in its writable directory (the files directory). */
    static final String SNAPSHOT = "Image_Save.png";
    /** Where a shared drawing is copied for the receiving app (see res/xml/shared_files.xml). */
    static final String SHARE_DIR = "share";

    private static volatile WeakReference<PlayroomActivity> current = new WeakReference<>(null);

    private GLSurfaceView surface;
    private GameRenderer renderer;
    private AlertDialog leaveDialog;

    // --- the game's side (implemented in libplayroom.so) -------------------

    /** Called by an advertisement library when a banner has loaded; this edition shows none. */
    public static native void BannerAdLoaded(String value);
    static native void nativeSetDirectories(String assetDir, String writableDir);
    static native int[] nativeGLContextAttrs();
    static native void nativeSurfaceChanged(int width, int height);
    static native void nativeDrawFrame(float seconds);
    static native void nativeTouch(int phase, int finger, float x, float y);
    static native void nativeOnPause();
    static native void nativeOnResume();
    static native void nativeOnBackPressed();

    // --- lifecycle -----------------------------------------------------------

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = new WeakReference<>(this);
        Window window = getWindow();
        window.addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON | WindowManager.LayoutParams.FLAG_FULLSCREEN);
        hideSystemBars();
        // The game reads its assets as files: unpack them once per installed version, off the UI thread.
        new Thread(() -> {
            File assets = GameAssets.unpack(this);
            runOnUiThread(() -> {
                if (!isFinishing() && !isDestroyed()) startGame(assets);
            });
        }, "playroom-assets").start();
    }

    private void startGame(File assets) {
        // The GL thread starts after this call, so the game sees both directories from its first frame.
        nativeSetDirectories(assets.getAbsolutePath(), getFilesDir().getAbsolutePath());
        surface = new GLSurfaceView(this);
        surface.setEGLContextClientVersion(2);
        int[] bits = nativeGLContextAttrs();  // red, green, blue, alpha, depth, stencil
        surface.setEGLConfigChooser(bits[0], bits[1], bits[2], bits[3], bits[4], bits[5]);
        surface.setPreserveEGLContextOnPause(true);
        renderer = new GameRenderer();
        surface.setRenderer(renderer);
        surface.setOnTouchListener((view, event) -> {
            forwardTouches(event);
            return true;
        });
        setContentView(surface);
    }

    @Override
    protected void onPause() {
        super.onPause();
        if (surface != null) {
            surface.queueEvent(PlayroomActivity::nativeOnPause);
            surface.onPause();
        }
    }

    @Override
    protected void onResume() {
        super.onResume();
        hideSystemBars();
        if (surface != null) {
            surface.onResume();
            surface.queueEvent(() -> {
                renderer.restartClock();  // the time spent away is no frame
                nativeOnResume();
            });
        }
    }

    @Override
    protected void onDestroy() {
        if (leaveDialog != null) leaveDialog.dismiss();
        if (current.get() == this) current = new WeakReference<>(null);
        super.onDestroy();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    @SuppressWarnings("deprecation")
    private void hideSystemBars() {
        Window window = getWindow();
        if (Build.VERSION.SDK_INT >= 30) {
            window.setDecorFitsSystemWindows(false);
            WindowInsetsController bars = window.getInsetsController();
            if (bars != null) {
                bars.hide(WindowInsets.Type.systemBars());
                bars.setSystemBarsBehavior(WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);
            }
        } else {
            window.getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                    | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                    | View.SYSTEM_UI_FLAG_LAYOUT_STABLE | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION
                    | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
        }
    }

    // --- input -----------------------------------------------------------------

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK && surface != null) return true;  // the game acts on the release
        return super.onKeyDown(keyCode, event);
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK && surface != null) {
            surface.queueEvent(PlayroomActivity::nativeOnBackPressed);
            return true;
        }
        return super.onKeyUp(keyCode, event);
    }

    private static final int DOWN = 0, MOVE = 1, UP = 2, CANCEL = 3;

    private void forwardTouches(MotionEvent event) {
        int action = event.getActionMasked();
        int count = event.getPointerCount();
        int[] ids = new int[count];
        float[] xs = new float[count], ys = new float[count];
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(i);
            xs[i] = event.getX(i);
            ys[i] = event.getY(i);
        }
        int index = event.getActionIndex();
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                queueTouch(DOWN, ids[index], xs[index], ys[index]);
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                queueTouch(UP, ids[index], xs[index], ys[index]);
                break;
            case MotionEvent.ACTION_MOVE:
                for (int i = 0; i < count; ++i) queueTouch(MOVE, ids[i], xs[i], ys[i]);
                break;
            case MotionEvent.ACTION_CANCEL:
                for (int i = 0; i < count; ++i) queueTouch(CANCEL, ids[i], xs[i], ys[i]);
                break;
            default:
                break;
        }
    }

    private void queueTouch(int phase, int finger, float x, float y) {
        surface.queueEvent(() -> nativeTouch(phase, finger, x, y));
    }

    /** Steps the game once per frame with the time since the last one. */
    private static final class GameRenderer implements GLSurfaceView.Renderer {
        private long lastFrame;

        void restartClock() {
            lastFrame = 0;
        }

        @Override
        public void onSurfaceCreated(GL10 gl, EGLConfig config) {
            restartClock();
        }

        @Override
        public void onSurfaceChanged(GL10 gl, int width, int height) {
            nativeSurfaceChanged(width, height);
        }

        @Override
        public void onDrawFrame(GL10 gl) {
            long now = System.nanoTime();
            // A long stall (a busy device) counts as one short frame instead of a jump in every animation.
            float seconds = lastFrame == 0 ? 1f / 60 : Math.min((now - lastFrame) / 1e9f, 0.1f);
            lastFrame = now;
            nativeDrawFrame(seconds);
        }
    }

    // --- host services: static, argument-less, called on the GL thread -------

    /** No advertisements in this edition. */
    public static void showFullAd() {}

    /** The page about Playroom, inside the app (it opens nothing outside it). */
    public static void moreApps() {
        onUiThread(activity -> activity.startActivity(new Intent(activity, AboutActivity.class)));
    }

    /** Asks whether to leave; leaving finishes the activity. */
    public static void FinishApp() {
        onUiThread(PlayroomActivity::askToLeave);
    }

    /** Puts the game's snapshot into the photo album (Pictures/Playroom). */
    public static void SaveImageToAlbum() {
        // Read now, on the game's thread: the game may overwrite the file once this returns.
        byte[] png = readSnapshot();
        onUiThread(activity -> activity.saveToAlbum(png));
    }

    /** Offers the game's snapshot to another app. */
    public static void ShowShareDailog() {
        byte[] png = readSnapshot();
        onUiThread(activity -> activity.share(png));
    }

    private interface UiAction {
        void run(PlayroomActivity activity);
    }

    private static void onUiThread(UiAction action) {
        PlayroomActivity activity = current.get();
        if (activity == null) return;
        activity.runOnUiThread(() -> {
            if (!activity.isFinishing() && !activity.isDestroyed()) action.run(activity);
        });
    }

    private static byte[] readSnapshot() {
        PlayroomActivity activity = current.get();
        if (activity == null) return null;
        File file = new File(activity.getFilesDir(), SNAPSHOT);
        try (InputStream in = new FileInputStream(file)) {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            GameAssets.copy(in, out);
            return out.toByteArray();
        } catch (IOException e) {
            return null;
        }
    }

    private void askToLeave() {
        if (leaveDialog != null && leaveDialog.isShowing()) return;
        leaveDialog = new AlertDialog.Builder(this)
                .setTitle(R.string.leave_title)
                .setPositiveButton(R.string.leave_yes, (dialog, which) -> finish())
                .setNegativeButton(R.string.leave_no, (dialog, which) -> dialog.dismiss())
                .setCancelable(true)
                .create();
        leaveDialog.show();
    }

    private void saveToAlbum(byte[] png) {
        if (png == null) {
            Toast.makeText(this, R.string.nothing_to_save, Toast.LENGTH_SHORT).show();
            return;
        }
        ContentResolver resolver = getContentResolver();
        new Thread(() -> {
            boolean saved = insertIntoAlbum(resolver, png);
            runOnUiThread(() -> Toast.makeText(this, saved ? R.string.saved : R.string.not_saved,
                    Toast.LENGTH_SHORT).show());
        }, "playroom-save").start();
    }

    private static boolean insertIntoAlbum(ContentResolver resolver, byte[] png) {
        String stamp = new SimpleDateFormat("yyyy-MM-dd HH-mm-ss", Locale.ROOT).format(new Date());
        ContentValues values = new ContentValues();
        values.put(MediaStore.MediaColumns.DISPLAY_NAME, "Drawing " + stamp + ".png");
        values.put(MediaStore.MediaColumns.MIME_TYPE, "image/png");
        values.put(MediaStore.MediaColumns.RELATIVE_PATH, Environment.DIRECTORY_PICTURES + "/Playroom");
        values.put(MediaStore.MediaColumns.IS_PENDING, 1);
        Uri uri = resolver.insert(MediaStore.Images.Media.EXTERNAL_CONTENT_URI, values);
        if (uri == null) return false;
        try (OutputStream out = resolver.openOutputStream(uri)) {
            if (out == null) throw new IOException("no stream for " + uri);
            out.write(png);
        } catch (IOException e) {
            resolver.delete(uri, null, null);  // no half-written picture in the album
            return false;
        }
        values.clear();
        values.put(MediaStore.MediaColumns.IS_PENDING, 0);
        resolver.update(uri, values, null, null);
        return true;
    }

    private void share(byte[] png) {
        if (png == null) {
            Toast.makeText(this, R.string.nothing_to_share, Toast.LENGTH_SHORT).show();
            return;
        }
        // A copy of its own: the receiving app may read it after the game has saved another drawing.
        File dir = new File(getCacheDir(), SHARE_DIR);
        File file = new File(dir, "Playroom drawing.png");
        if (!dir.isDirectory() && !dir.mkdirs()) return;
        try (OutputStream out = new FileOutputStream(file)) {
            out.write(png);
        } catch (IOException e) {
            Toast.makeText(this, R.string.nothing_to_share, Toast.LENGTH_SHORT).show();
            return;
        }
        Uri uri = FileProvider.getUriForFile(this, getPackageName() + ".files", file);
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("image/png");
        send.putExtra(Intent.EXTRA_STREAM, uri);
        send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        startActivity(Intent.createChooser(send, getString(R.string.share_title)));
    }

    /** The packaged assets, unpacked into a folder the game reads files from. */
    static final class GameAssets {
        private GameAssets() {}

        static File unpack(Activity activity) {
            File dest = new File(activity.getNoBackupFilesDir(), "assets");
            File apk = new File(activity.getApplicationInfo().sourceDir);
            String version = apk.lastModified() + ":" + apk.length();
            File stamp = new File(dest, ".unpacked");
            if (version.equals(readText(stamp))) return dest;
            deleteTree(dest);
            if (!dest.mkdirs()) return dest;
            AssetManager assets = activity.getAssets();
            try {
                String[] names = assets.list("game");
                if (names == null) return dest;
                for (String name : names) {
                    try (InputStream in = assets.open("game/" + name);
                         OutputStream out = new FileOutputStream(new File(dest, name))) {
                        copy(in, out);
                    }
                }
                try (OutputStream out = new FileOutputStream(stamp)) {
                    out.write(version.getBytes("UTF-8"));
                }
            } catch (IOException e) {
                // Missing files show as empty pictures and silent sounds; the next start tries again.
                stamp.delete();
            }
            return dest;
        }

        static void copy(InputStream in, OutputStream out) throws IOException {
            byte[] buf = new byte[1 << 16];
            for (int n; (n = in.read(buf)) > 0; ) out.write(buf, 0, n);
        }

        private static String readText(File file) {
            try (InputStream in = new FileInputStream(file)) {
                ByteArrayOutputStream out = new ByteArrayOutputStream();
                copy(in, out);
                return out.toString("UTF-8");
            } catch (IOException e) {
                return null;
            }
        }

        private static void deleteTree(File file) {
            File[] children = file.listFiles();
            if (children != null) for (File c : children) deleteTree(c);
            file.delete();
        }
    }
}
