# bash completion for tessello                             -*- shell-script -*-

_tessello()
{
    local cur prev words cword
    _init_completion -n = || return

    local styles="ellipse way room sun spiral haos index mosaic"
    local formats="png jpg gif tif bmp pdf psd"
    local common="-o --output --format --seed --threads -h --help"
    local make_opts="--style --photos --size --template --save-template --contour --shadow
        --background --mask --fit --picw --pich --cx --cy --invdeep --sc --ugmax --ug --drad --avug
        --dug --dpos --ofsx --ofsy --doubled --isrot --rows --cols --ringcnt --raycnt --x1 --y1
        --w1 --x2 --y2 --w2 --picsc --optimal --centerphoto --gap --hero"

    # --name=value: complete the value as if it were the next word.
    if [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        cur=${cur#*=}
    fi

    case $prev in
        --style)
            COMPREPLY=($(compgen -W "$styles" -- "$cur")); return ;;
        --format)
            COMPREPLY=($(compgen -W "$formats" -- "$cur")); return ;;
        --fit)
            COMPREPLY=($(compgen -W "stretch keep fill" -- "$cur")); return ;;
        -o | --output | --template | --mask | --hero)
            _filedir; return ;;
        --photos | --save-template)
            _filedir; return ;;
        --size | --seed | --threads | --contour | --shadow | --background | --picw | --pich | \
        --cx | --cy | --invdeep | --sc | --ugmax | --ug | --drad | --avug | --dug | --dpos | \
        --ofsx | --ofsy | --doubled | --isrot | --rows | --cols | --ringcnt | --raycnt | \
        --x1 | --y1 | --w1 | --x2 | --y2 | --w2 | --picsc | --optimal | --centerphoto | --gap)
            return ;;
    esac

    case ${words[1]} in
        make)
            # After --photos, every word is a photo until the next option.
            local i
            for ((i = cword - 1; i > 1; i--)); do
                [[ ${words[i]} == -* ]] || continue
                if [[ ${words[i]} == --photos && $cur != -* ]]; then
                    _filedir; return
                fi
                break
            done
            COMPREPLY=($(compgen -W "$make_opts $common" -- "$cur")) ;;
        render)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "$common" -- "$cur"))
            else
                _filedir tslo
            fi ;;
        *)
            if ((cword == 1)) && [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "-h --help -v --version --unregister" -- "$cur"))
            elif [[ $cur != -* ]]; then
                # The editor opens a project, or photos and folders for a new collage.
                ((cword == 1)) && COMPREPLY=($(compgen -W "make render" -- "$cur"))
                _filedir
            fi ;;
    esac
} &&
    complete -F _tessello tessello

# ex: filetype=sh
