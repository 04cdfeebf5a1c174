<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>CommandLine</name>
    <message>
        <source> or </source>
        <translation> o </translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source> (see --help)</source>
        <translation> (véase --help)</translation>
    </message>
    <message>
        <source>
Keys in the window and in full screen:
  Esc, F11                Switch between the window and full screen.
  Up, Down, volume keys   Volume up or down by %1.
  M, mute key             Mute, or sound on again.
  Left, Right             Burning rate down or up by %2.
  C                       The next flame colour.
  Ctrl+Q                  Quit, saving the settings.
</source>
        <translation>
Teclas en la ventana y en pantalla completa:
  Esc, F11                           Cambiar entre ventana y pantalla completa.
  Arriba, Abajo, teclas de volumen   Subir o bajar el volumen en %1.
  M, tecla de silencio               Silenciar, o volver a activar el sonido.
  Izquierda, Derecha                 Bajar o subir el ritmo de combustión en %2.
  C                                  El siguiente color de llama.
  Ctrl+Q                             Salir, guardando los ajustes.
</translation>
    </message>
    <message>
        <source>Shows a burning fire, in a window of its own or inside another window.</source>
        <translation>Muestra un fuego ardiendo, en una ventana propia o dentro de otra ventana.</translation>
    </message>
    <message>
        <source>Print these options and exit.</source>
        <translation>Mostrar estas opciones y salir.</translation>
    </message>
    <message>
        <source>Print the name and version and exit.</source>
        <translation>Mostrar el nombre y la versión y salir.</translation>
    </message>
    <message>
        <source>Start in full screen.</source>
        <translation>Iniciar en pantalla completa.</translation>
    </message>
    <message>
        <source>Draw the fire into the existing X window &lt;id&gt; (decimal or 0x hex), filling it; it wins over --root.</source>
        <translation>Dibujar el fuego en la ventana X existente &lt;id&gt; (decimal o hexadecimal 0x), llenándola; tiene prioridad sobre --root.</translation>
    </message>
    <message>
        <source>Draw the fire into the window named by XSCREENSAVER_WINDOW when it is set, else into the root window.</source>
        <translation>Dibujar el fuego en la ventana indicada por XSCREENSAVER_WINDOW si está definida, si no en la ventana raíz.</translation>
    </message>
    <message>
        <source>Play the crackle in another window too; it is silent there unless this is given.</source>
        <translation>Reproducir también el crepitar en otra ventana; allí está en silencio si no se indica esto.</translation>
    </message>
    <message>
        <source>Flame colour: %1.</source>
        <translation>Color de la llama: %1.</translation>
    </message>
    <message>
        <source>%1, %2 to %3.</source>
        <translation>%1, de %2 a %3.</translation>
    </message>
    <message>
        <source>Draw at most &lt;n&gt; frames a second; 0 draws as fast as possible.</source>
        <translation>Dibujar como máximo &lt;n&gt; fotogramas por segundo; 0 dibuja tan rápido como sea posible.</translation>
    </message>
    <message>
        <source>Draw with gl (OpenGL), cpu (the processor), or auto: the processor where OpenGL runs in software, OpenGL elsewhere (the default).</source>
        <translation>Dibujar con gl (OpenGL), cpu (el procesador) o auto: el procesador donde OpenGL funciona por software, OpenGL en los demás casos (predeterminado).</translation>
    </message>
    <message>
        <source>Let the fire burn out after &lt;minutes&gt; (1 to 600) and end the program; in another program&apos;s window it stays dark.</source>
        <translation>Dejar que el fuego se apague tras &lt;minutes&gt; (1 a 600) y terminar el programa; en la ventana de otro programa queda a oscuras.</translation>
    </message>
    <message>
        <source>Let the screen blank and the screen saver start while the fire is shown in full screen.</source>
        <translation>Dejar que la pantalla se apague y que arranque el salvapantallas mientras el fuego se muestra en pantalla completa.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argumento inesperado &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no window id (decimal or 0x hex).</source>
        <translation>&apos;%1&apos; no es un identificador de ventana (decimal o hexadecimal 0x).</translation>
    </message>
    <message>
        <source>XSCREENSAVER_WINDOW=&apos;%1&apos; is no window id.</source>
        <translation>XSCREENSAVER_WINDOW=&apos;%1&apos; no es un identificador de ventana.</translation>
    </message>
    <message>
        <source>--fullscreen cannot go with --window-id or --root.</source>
        <translation>--fullscreen no puede ir con --window-id ni con --root.</translation>
    </message>
    <message>
        <source>a whole number from %1</source>
        <translation>un número entero desde %1</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>un número entero de %1 a %2</translation>
    </message>
    <message>
        <source>--%1 takes %2, not &apos;%3&apos;.</source>
        <translation>--%1 admite %2, no &apos;%3&apos;.</translation>
    </message>
    <message>
        <source>--color takes %1, not &apos;%2&apos;.</source>
        <translation>--color admite %1, no &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--renderer takes gl, cpu or auto, not &apos;%1&apos;.</source>
        <translation>--renderer admite gl, cpu o auto, no &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>FireSettings</name>
    <message>
        <source>Width...</source>
        <translation>Anchura...</translation>
    </message>
    <message>
        <source>Flame Width</source>
        <translation>Anchura de la llama</translation>
    </message>
    <message>
        <source>Flame width</source>
        <translation>Anchura de la llama</translation>
    </message>
    <message>
        <source>Decay...</source>
        <translation>Decaimiento...</translation>
    </message>
    <message>
        <source>Flame Decay</source>
        <translation>Decaimiento de la llama</translation>
    </message>
    <message>
        <source>Flame decay</source>
        <translation>Decaimiento de la llama</translation>
    </message>
    <message>
        <source>Rate...</source>
        <translation>Ritmo...</translation>
    </message>
    <message>
        <source>Burning Rate</source>
        <translation>Ritmo de combustión</translation>
    </message>
    <message>
        <source>Burning rate</source>
        <translation>Ritmo de combustión</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Naranja</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silencio</translation>
    </message>
    <message>
        <source>Volume...</source>
        <translation>Volumen...</translation>
    </message>
    <message>
        <source>Sound Volume</source>
        <translation>Volumen del sonido</translation>
    </message>
</context>
<context>
    <name>GLInfo</name>
    <message>
        <source>Vendor: %1</source>
        <translation>Fabricante: %1</translation>
    </message>
    <message>
        <source>Video: %1</source>
        <translation>Vídeo: %1</translation>
    </message>
    <message>
        <source>OpenGL: %1</source>
        <translation>OpenGL: %1</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>Free software under the MIT licence: anyone may use, copy, change and pass it on, keeping its copyright and licence notice. It is provided as is, without warranty of any kind; the makers accept no liability for any damage arising from its use.</source>
        <translation>Software libre bajo la licencia MIT: cualquiera puede usarlo, copiarlo, modificarlo y distribuirlo, conservando su aviso de copyright y de licencia. Se ofrece tal cual, sin garantía de ningún tipo; sus autores no responden de ningún daño derivado de su uso.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Acerca de %1</translation>
    </message>
</context>
<context>
    <name>TFormSettings</name>
    <message>
        <source>Burn Out (%1 left)</source>
        <translation>Extinción (quedan %1)</translation>
    </message>
    <message>
        <source>Burn Out</source>
        <translation>Extinción</translation>
    </message>
    <message>
        <source>drawn by the processor</source>
        <translation>dibujado por el procesador</translation>
    </message>
    <message>
        <source>%1 (not used: drawn by the processor)</source>
        <translation>%1 (no se usa: dibujado por el procesador)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>not used</source>
        <translation>no se usa</translation>
    </message>
    <message>
        <source>Volume %1 (muted)</source>
        <translation>Volumen %1 (silenciado)</translation>
    </message>
    <message>
        <source>Volume %1</source>
        <translation>Volumen %1</translation>
    </message>
    <message>
        <source>Burning rate %1</source>
        <translation>Ritmo de combustión %1</translation>
    </message>
    <message>
        <source>Muted</source>
        <translation>Silenciado</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Sonido activado</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Full Screen Esc</source>
        <translation>Pantalla completa Esc</translation>
    </message>
    <message>
        <source>Keep Screen Awake</source>
        <translation>Mantener la pantalla encendida</translation>
    </message>
    <message>
        <source>Flame</source>
        <translation>Llama</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>15 min</source>
        <translation>15 min</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>30 min</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 hora</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 horas</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sonido</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Web Site...</source>
        <translation>Sitio web...</translation>
    </message>
    <message>
        <source>Contact Us...</source>
        <translation>Contacto...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Acerca de...</translation>
    </message>
    <message>
        <source>Burn out off</source>
        <translation>Extinción desactivada</translation>
    </message>
    <message>
        <source>Burns out in %1</source>
        <translation>Se apaga en %1</translation>
    </message>
    <message>
        <source>Fire</source>
        <translation>Fuego</translation>
    </message>
    <message>
        <source>A burning fire. Double-click it, or press Esc or F11, to switch between the window and full screen.</source>
        <translation>Un fuego ardiendo. Haga doble clic en él, o pulse Esc o F11, para cambiar entre la ventana y la pantalla completa.</translation>
    </message>
</context>
</TS>
